import { fireEvent, renderHook } from '@testing-library/react';
import { ManualClock } from './manualClock';
import { INACTIVITY_MS, useInactivityLock } from './useInactivityLock';

const SECOND = 1000;

function mount(active: boolean, clock = new ManualClock()) {
  const onIdle = vi.fn();
  const hook = renderHook(({ on }) => useInactivityLock(on, onIdle, clock), { initialProps: { on: active } });
  return { clock, onIdle, hook };
}

describe('the inactivity lock', () => {
  it('fires 5 minutes after it starts, not a millisecond before', () => {
    const { clock, onIdle } = mount(true);
    clock.advance(INACTIVITY_MS - 1);
    expect(onIdle).not.toHaveBeenCalled();
    clock.advance(1);
    expect(onIdle).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['a key press', () => fireEvent.keyDown(window, { key: 'a' })],
    ['a mouse press', () => fireEvent.mouseDown(document.body)],
    ['a touch', () => fireEvent.touchStart(document.body)],
  ])('restarts the 5 minutes on %s at 4 min 59 s', (_what, input) => {
    const { clock, onIdle } = mount(true);
    clock.advance(4 * 60 * SECOND + 59 * SECOND);
    input();
    clock.advance(INACTIVITY_MS - 1);
    expect(onIdle).not.toHaveBeenCalled();
    clock.advance(1);
    expect(onIdle).toHaveBeenCalledTimes(1);
  });

  it('counts an input even when the control under it stops the event', () => {
    const { clock, onIdle } = mount(true);
    const button = document.createElement('button');
    button.addEventListener('mousedown', (event) => event.stopPropagation());
    document.body.append(button);
    clock.advance(INACTIVITY_MS - SECOND);
    fireEvent.mouseDown(button);
    clock.advance(2 * SECOND);
    expect(onIdle).not.toHaveBeenCalled();
    button.remove();
  });

  it('ignores pointer moves, which are no input', () => {
    const { clock, onIdle } = mount(true);
    clock.advance(INACTIVITY_MS - SECOND);
    fireEvent.mouseMove(document.body);
    clock.advance(SECOND);
    expect(onIdle).toHaveBeenCalledTimes(1);
  });

  it('waits for nothing while inactive, and starts afresh when activated', () => {
    const { clock, onIdle, hook } = mount(false);
    expect(clock.waiting).toBe(0);
    clock.advance(2 * INACTIVITY_MS);
    hook.rerender({ on: true });
    clock.advance(INACTIVITY_MS - 1);
    expect(onIdle).not.toHaveBeenCalled();
    clock.advance(1);
    expect(onIdle).toHaveBeenCalledTimes(1);
  });

  it('stops its timer and its listeners when deactivated or unmounted', () => {
    const { clock, onIdle, hook } = mount(true);
    hook.rerender({ on: false });
    expect(clock.waiting).toBe(0);
    fireEvent.keyDown(window, { key: 'a' });
    expect(clock.waiting).toBe(0);
    hook.rerender({ on: true });
    hook.unmount();
    clock.advance(2 * INACTIVITY_MS);
    expect(onIdle).not.toHaveBeenCalled();
  });
});
