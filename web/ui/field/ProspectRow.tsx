/**
 * One prospect of the list: a card over two action panels. Swiping right books a demo (the classification
 * sheet), swiping left files "boss absent"; a long press or the menu button opens the row menu.
 */
import { CalendarCheck, EllipsisVertical, X } from 'lucide-react';
import { useEffect, useRef, useState, type KeyboardEvent, type TouchEvent } from 'react';
import { formatDistance, pointOf } from '../../account/field/distance';
import { classifierName, rowName, shortName, sirenOf, stageBadge } from '../../account/field/prospects';
import { BOSS_ABSENT_STATUS } from '../../account/field/statuses';
import { rpcQueryKey } from '../../account/rpc/rpcQueries';
import type { ProspectRecord } from '../../account/rpc/rpcContract';
import { useRpcMutation, useRpcQueryCache } from '../../account/rpc/useRpc';
import { FIELD_NOTICES } from '../../core/notices/fieldNotices';
import { haptic } from '../components/haptics';
import { ProspectContextMenu } from './ProspectContextMenu';
import { StatusClassifierSheet } from './StatusClassifierSheet';
import { swipeOutcome, SWIPE_MAX_SHIFT, type Swipe } from './swipe';

const LONG_PRESS_MS = 500;
const SLIDE_BACK_MS = 200;

export interface ProspectRowProps {
  prospect: ProspectRecord;
  distance: number | null;
  onSelect: (id: string) => void;
}

export function ProspectRow({ prospect, distance, onSelect }: ProspectRowProps) {
  const queryClient = useRpcQueryCache();
  const [offset, setOffset] = useState(0);
  const [sliding, setSliding] = useState(false);
  const [menuOpen, setMenuOpen] = useState(false);
  const [classifying, setClassifying] = useState(false);
  const cardRef = useRef<HTMLDivElement>(null);
  const gesture = useRef<Swipe | null>(null);
  const longPress = useRef<ReturnType<typeof setTimeout> | null>(null);
  // The finger lifted after a long press must not also open the detail sheet.
  const longPressed = useRef(false);
  const slideBack = useRef<ReturnType<typeof setTimeout> | null>(null);

  const name = shortName(prospect);
  const badge = stageBadge(prospect.lifecycleStage);
  const distanceText = distance !== null && pointOf(prospect) ? formatDistance(distance) : null;
  const siren = sirenOf(prospect.siret);
  const meta = [prospect.city ?? '', distanceText ? `· ${distanceText}` : '', siren ? `· ${siren}` : ''].filter(Boolean).join(' ');

  const bossAbsent = useRpcMutation('salons.confirmStatus', {
    onSuccess: () => {
      void queryClient.invalidateQueries({ queryKey: rpcQueryKey('salons.list') });
      FIELD_NOTICES.bossAbsent(name);
    },
    onError: () => FIELD_NOTICES.updateFailed(),
  });

  const runInterested = () => {
    haptic('medium');
    setClassifying(true);
  };
  const runBossAbsent = () => {
    haptic('light');
    bossAbsent.mutate({ salonId: prospect.id, status: BOSS_ABSENT_STATUS });
  };

  const cancelLongPress = () => {
    if (longPress.current) clearTimeout(longPress.current);
    longPress.current = null;
  };
  useEffect(
    () => () => {
      cancelLongPress();
      if (slideBack.current) clearTimeout(slideBack.current);
    },
    [],
  );

  const onTouchStart = (event: TouchEvent) => {
    const touch = event.touches[0];
    gesture.current = { startX: touch.clientX, startY: touch.clientY, dx: 0, horizontal: false };
    setOffset(0);
    cancelLongPress();
    longPressed.current = false;
    longPress.current = setTimeout(() => {
      longPress.current = null;
      longPressed.current = true;
      haptic('light');
      setMenuOpen(true);
    }, LONG_PRESS_MS);
  };

  const onTouchMove = (event: TouchEvent) => {
    const current = gesture.current;
    if (!current) return;
    const touch = event.touches[0];
    const dx = touch.clientX - current.startX;
    const dy = touch.clientY - current.startY;
    if (Math.abs(dx) > 5 || Math.abs(dy) > 5) cancelLongPress();
    if (!current.horizontal) {
      if (Math.abs(dy) > Math.abs(dx)) return; // the page scrolls
      if (dx === 0) return;
      current.horizontal = true;
    }
    // The card's `touch-action: pan-y` keeps the browser from scrolling sideways meanwhile.
    current.dx = dx;
    setOffset(dx);
  };

  const onTouchEnd = () => {
    cancelLongPress();
    const current = gesture.current;
    const outcome = current ? swipeOutcome(current.dx, cardRef.current?.offsetWidth) : 'none';
    if (outcome === 'interested') runInterested();
    else if (outcome === 'boss-absent') runBossAbsent();
    setSliding(true);
    setOffset(0);
    if (slideBack.current) clearTimeout(slideBack.current);
    slideBack.current = setTimeout(() => {
      setSliding(false);
      // A tap right after a swipe must still find the card at rest.
      if (gesture.current === current) gesture.current = null;
    }, SLIDE_BACK_MS);
  };

  const select = () => {
    if (longPressed.current) {
      longPressed.current = false;
      return;
    }
    if (Math.abs(offset) < 5 && Math.abs(gesture.current?.dx ?? 0) < 5) onSelect(prospect.id);
  };

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.target !== event.currentTarget) return;
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      onSelect(prospect.id);
    }
  };

  const shift = Math.max(-SWIPE_MAX_SHIFT, Math.min(SWIPE_MAX_SHIFT, offset));

  return (
    <div className="prospect-row" data-swipe={shift > 0 ? 'right' : shift < 0 ? 'left' : undefined}>
      <div className="prospect-row__panel prospect-row__panel--demo" aria-hidden="true">
        <CalendarCheck size={20} />
        <span>Demo</span>
      </div>
      <div className="prospect-row__panel prospect-row__panel--absent" aria-hidden="true">
        <span>Patron absent</span>
        <X size={20} />
      </div>
      <div
        ref={cardRef}
        className="prospect-row__card"
        role="button"
        tabIndex={0}
        aria-label={`${name} — ${badge.label}`}
        data-testid="prospect-row"
        style={{ transform: `translateX(${shift}px)`, transition: sliding ? 'transform 0.2s ease' : 'none' }}
        onTouchStart={onTouchStart}
        onTouchMove={onTouchMove}
        onTouchEnd={onTouchEnd}
        onTouchCancel={onTouchEnd}
        onClick={select}
        onKeyDown={onKeyDown}
        onContextMenu={(event) => event.preventDefault()}
      >
        <span className="field-dot" style={{ background: badge.color }} aria-hidden="true" />
        <span className="prospect-row__text">
          <span className="prospect-row__name">{rowName(prospect)}</span>
          {meta ? <span className="prospect-row__meta">{meta}</span> : null}
        </span>
        <span className="field-badge" style={{ color: badge.color, background: `${badge.color}22` }}>
          {badge.label}
        </span>
        <button
          type="button"
          className="field-icon-button prospect-row__more"
          aria-label="Plus d'actions"
          onClick={(event) => {
            event.stopPropagation();
            haptic('light');
            setMenuOpen(true);
          }}
          onTouchStart={(event) => event.stopPropagation()}
        >
          <EllipsisVertical size={18} aria-hidden="true" />
        </button>
      </div>
      {menuOpen ? (
        <ProspectContextMenu
          title={name}
          onClose={() => setMenuOpen(false)}
          onClassify={() => setClassifying(true)}
          onInterested={runInterested}
          onBossAbsent={runBossAbsent}
        />
      ) : null}
      {classifying ? (
        <StatusClassifierSheet
          open
          onClose={() => setClassifying(false)}
          prospectId={prospect.id}
          prospectName={classifierName(prospect, 'row')}
          onConfirmed={() => void queryClient.invalidateQueries({ queryKey: rpcQueryKey('salons.list') })}
        />
      ) : null}
    </div>
  );
}
