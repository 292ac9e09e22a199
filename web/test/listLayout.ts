// jsdom lays nothing out: every box measures 0 × 0, so a virtualised list would think nothing is in view.
// This gives the library's track lists the sizes a browser would: the scroll container its styled height,
// each row 56 px. Spies are restored after each test by the suite's configuration.
import { vi } from 'vitest';

export const FAKE_ROW_HEIGHT = 56;
const WIDTH = 800;

function height(element: Element): number {
  if (!(element instanceof HTMLElement)) return 0;
  if (element.classList.contains('library-track')) return FAKE_ROW_HEIGHT;
  return Number.parseFloat(element.style.height) || 0;
}

export function layOutTrackLists(): void {
  vi.spyOn(Element.prototype, 'clientHeight', 'get').mockImplementation(function (this: Element) {
    return height(this);
  });
  vi.spyOn(Element.prototype, 'clientWidth', 'get').mockReturnValue(WIDTH);
  vi.spyOn(HTMLElement.prototype, 'offsetHeight', 'get').mockImplementation(function (this: HTMLElement) {
    return height(this);
  });
  vi.spyOn(HTMLElement.prototype, 'offsetWidth', 'get').mockReturnValue(WIDTH);
}
