/**
 * A spotlight tour: once every target is in the page, a modal layer dims the window, lights one target at a
 * time and shows a tooltip beside it. Skipping (close button, "Passer", a click on the dimmed area, Escape)
 * or finishing ends it for good: the caller stores the completion and the usage events are recorded here.
 */
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { Dialog } from 'radix-ui';
import { ChevronLeft, ChevronRight, X } from 'lucide-react';
import { recordUsageEvent } from '../../core/usage/recorder';
import {
  TOOLTIP_HEIGHT_GUESS,
  TOOLTIP_WIDTH,
  isNearWindowEdge,
  spotlightBox,
  tooltipPosition,
  type Box,
  type Placement,
} from './tourGeometry';
import './onboarding.css';

export interface TourStep {
  target: string;
  title: string;
  text: string;
  placement: Placement;
}

export type TourName = 'player' | 'playlist';
export type TourEnd = 'skipped' | 'completed';

export interface SpotlightTourProps {
  tour: TourName;
  steps: readonly TourStep[];
  /** The tour may start; each new `attempt` while allowed looks for the targets again. */
  allowed: boolean;
  attempt: string;
  /** How long the targets are looked for before this attempt gives up (milliseconds). */
  waitMs: number;
  /** "Retour" on every step but the first. */
  withBack: boolean;
  finishLabel: string;
  onEnd: (how: TourEnd) => void;
}

const POLL_MS = 200;

function allPresent(steps: readonly TourStep[]): boolean {
  return steps.every((step) => document.querySelector(step.target) !== null);
}

/** Waits for every target, polling every 200 ms for at most `waitMs`; reports whether they all came. */
function useTargetsArrival(steps: readonly TourStep[], active: boolean, attempt: string, waitMs: number, onReady: () => void): void {
  const ready = useRef(onReady);
  ready.current = onReady;
  useEffect(() => {
    if (!active) return;
    if (allPresent(steps)) {
      ready.current();
      return;
    }
    const started = Date.now();
    const timer = window.setInterval(() => {
      if (allPresent(steps)) {
        window.clearInterval(timer);
        ready.current();
      } else if (Date.now() - started >= waitMs) {
        window.clearInterval(timer);
      }
    }, POLL_MS);
    return () => window.clearInterval(timer);
  }, [steps, active, attempt, waitMs]);
}

function boxOf(element: Element): Box {
  const rect = element.getBoundingClientRect();
  return { top: rect.top, left: rect.left, width: rect.width, height: rect.height };
}

/** The target's box, measured again on every resize and scroll; null while the target is not in the page. */
function useTargetBox(selector: string | null): Box | null {
  const [measured, setMeasured] = useState<{ selector: string; box: Box } | null>(null);
  useLayoutEffect(() => {
    if (!selector) return;
    const element = document.querySelector(selector);
    if (!element) return;
    const measure = () => setMeasured({ selector, box: boxOf(element) });
    measure();
    if (isNearWindowEdge(boxOf(element), window.innerHeight)) {
      element.scrollIntoView?.({ behavior: 'smooth', block: 'center' });
    }
    window.addEventListener('resize', measure);
    window.addEventListener('scroll', measure, true);
    return () => {
      window.removeEventListener('resize', measure);
      window.removeEventListener('scroll', measure, true);
    };
  }, [selector]);
  return measured && measured.selector === selector ? measured.box : null;
}

export function SpotlightTour({ tour, steps, allowed, attempt, waitMs, withBack, finishLabel, onEnd }: SpotlightTourProps) {
  const [stepIndex, setStepIndex] = useState<number | null>(null);
  const ended = useRef(false);
  const [tooltip, setTooltip] = useState<HTMLDivElement | null>(null);
  const [tooltipHeight, setTooltipHeight] = useState(TOOLTIP_HEIGHT_GUESS);

  const running = stepIndex !== null;
  useTargetsArrival(steps, allowed && !running && !ended.current, attempt, waitMs, () => {
    if (ended.current) return;
    recordUsageEvent('tour_started', { tour });
    setStepIndex(0);
  });

  const end = useCallback(
    (how: TourEnd, atStep: number) => {
      if (ended.current) return;
      ended.current = true;
      setStepIndex(null);
      recordUsageEvent(how === 'completed' ? 'tour_completed' : 'tour_skipped', { tour, atStep });
      onEnd(how);
    },
    [tour, onEnd],
  );

  // A step whose target is not in the page when it comes is passed; the tour finishes when it was the last.
  useEffect(() => {
    if (stepIndex === null || document.querySelector(steps[stepIndex].target)) return;
    if (stepIndex >= steps.length - 1) end('completed', stepIndex);
    else setStepIndex(stepIndex + 1);
  }, [stepIndex, steps, end]);

  const step = running ? steps[stepIndex] : undefined;
  const target = useTargetBox(step ? step.target : null);

  // The tooltip's real height, once it is drawn (and whenever its text changes it), places it exactly.
  useLayoutEffect(() => {
    if (!tooltip) return;
    const measure = () => setTooltipHeight(tooltip.offsetHeight || TOOLTIP_HEIGHT_GUESS);
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(tooltip);
    return () => observer.disconnect();
  }, [tooltip]);

  if (!running || !step || !target) return null;
  const last = stepIndex === steps.length - 1;
  const viewport = { width: window.innerWidth, height: window.innerHeight };
  const position = tooltipPosition(target, step.placement, tooltipHeight, viewport);
  const light = spotlightBox(target);
  const skip = () => end('skipped', stepIndex);

  return (
    <Dialog.Root open onOpenChange={(open) => (open ? undefined : skip())}>
      <Dialog.Portal>
        <Dialog.Overlay className="tour-layer" data-testid={`${tour}-tour`}>
          <div className="tour-spotlight" style={{ top: light.top, left: light.left, width: light.width, height: light.height }} />
        </Dialog.Overlay>
        <Dialog.Content
          ref={setTooltip}
          className="tour-tooltip"
          style={{ top: position.top, left: position.left, width: TOOLTIP_WIDTH }}
          data-placement={step.placement}
        >
          <div className="tour-tooltip__head">
            <ol className="tour-dots" aria-label={`Étape ${stepIndex + 1} sur ${steps.length}`}>
              {steps.map((item, index) => (
                <li
                  key={item.target}
                  className={index === stepIndex ? 'tour-dot tour-dot--active' : index < stepIndex ? 'tour-dot tour-dot--done' : 'tour-dot'}
                />
              ))}
            </ol>
            <Dialog.Close className="tour-tooltip__close" aria-label="Fermer le tutoriel">
              <X size={16} aria-hidden="true" />
            </Dialog.Close>
          </div>
          <Dialog.Title className="tour-tooltip__title">{step.title}</Dialog.Title>
          <Dialog.Description className="tour-tooltip__text">{step.text}</Dialog.Description>
          <div className="tour-tooltip__actions">
            <button type="button" className="tour-button tour-button--ghost" onClick={skip}>
              Passer
            </button>
            <span className="tour-tooltip__nav">
              {withBack && stepIndex > 0 ? (
                <button type="button" className="tour-button" aria-label="Étape précédente" onClick={() => setStepIndex(stepIndex - 1)}>
                  <ChevronLeft size={16} aria-hidden="true" />
                  Retour
                </button>
              ) : null}
              {last ? (
                <button type="button" className="tour-button tour-button--primary" onClick={() => end('completed', stepIndex)}>
                  {finishLabel}
                </button>
              ) : (
                <button type="button" className="tour-button tour-button--primary" onClick={() => setStepIndex(stepIndex + 1)}>
                  Suivant
                  <ChevronRight size={16} aria-hidden="true" />
                </button>
              )}
            </span>
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
