/**
 * The prospects nearest first: a filter by lifecycle stage, a virtualised list sorted by distance from the
 * user (by name when the position is refused or unavailable, saying why), and pull to refresh.
 */
import { useVirtualizer } from '@tanstack/react-virtual';
import { useEffect, useMemo, useRef, useState, type TouchEvent } from 'react';
import { sortByDistance, sortByName, type Placed, type Position } from '../../account/field/distance';
import { currentPosition, POSITION_FAILURE_TEXTS, type PositionResult } from '../../account/field/position';
import { LIFECYCLE_FILTERS, rowName } from '../../account/field/prospects';
import type { LifecycleStage, ProspectRecord } from '../../account/rpc/rpcContract';
import { useRpcQuery } from '../../account/rpc/useRpc';
import { haptic } from '../components/haptics';
import { ProspectRow } from './ProspectRow';

const ROW_ESTIMATE = 76;
const OVERSCAN = 5;
const PULL_TO_REFRESH_PX = 60;

type Located = { state: 'pending' } | PositionResult;

export function prospectCountText(count: number, order: 'service' | 'distance' | 'name'): string {
  const base = `${count} prospect${count === 1 ? '' : 's'}`;
  if (order === 'distance') return `${base} · triés par distance`;
  if (order === 'name') return `${base} · triés par nom`;
  return base;
}

export function emptyListText(filtered: boolean): string {
  return `Aucun prospect${filtered ? ' dans ce statut' : ''}.`;
}

/** Records the list can show: the service's answer, without items lacking an id. */
function usableProspects(answer: unknown): ProspectRecord[] {
  const salons = (answer as { salons?: unknown } | undefined)?.salons;
  if (!Array.isArray(salons)) return [];
  return salons.filter(
    (item): item is ProspectRecord => item !== null && typeof item === 'object' && typeof (item as ProspectRecord).id === 'string',
  );
}

export interface ProspectListProps {
  onSelect: (id: string) => void;
  /** How the list finds the user; page harnesses pass their own. */
  locate?: typeof currentPosition;
}

export function ProspectList({ onSelect, locate = currentPosition }: ProspectListProps) {
  const [filter, setFilter] = useState<LifecycleStage | null>(null);
  const [located, setLocated] = useState<Located>({ state: 'pending' });
  const [refreshing, setRefreshing] = useState(false);
  const scrollRef = useRef<HTMLDivElement>(null);
  const pullStart = useRef<number | null>(null);

  useEffect(() => {
    let active = true;
    void locate({ highAccuracy: true, timeoutMs: 10_000 }).then((result) => {
      if (active) setLocated(result);
    });
    return () => {
      active = false;
    };
  }, [locate]);

  const list = useRpcQuery('salons.list', filter ? { limit: 200, lifecycleStage: filter } : { limit: 200 });
  const prospects = useMemo(() => usableProspects(list.data), [list.data]);
  const position: Position | null = 'ok' in located && located.ok ? located.position : null;
  const failure = 'ok' in located && !located.ok ? located.reason : null;
  const order = position ? 'distance' : failure ? 'name' : 'service';

  const rows: Placed<ProspectRecord>[] = useMemo(() => {
    if (position) return sortByDistance(prospects, position);
    if (failure) return sortByName(prospects, rowName);
    return prospects.map((item) => ({ item, distance: null }));
  }, [prospects, position, failure]);

  const virtualizer = useVirtualizer({
    count: rows.length,
    getScrollElement: () => scrollRef.current,
    estimateSize: () => ROW_ESTIMATE,
    overscan: OVERSCAN,
    getItemKey: (index) => rows[index].item.id,
    initialRect: { width: 390, height: 844 },
  });

  const onTouchStart = (event: TouchEvent) => {
    pullStart.current = (scrollRef.current?.scrollTop ?? 0) <= 0 ? event.touches[0].clientY : null;
  };
  const onTouchEnd = (event: TouchEvent) => {
    const start = pullStart.current;
    pullStart.current = null;
    if (start === null || refreshing) return;
    const end = event.changedTouches[0]?.clientY ?? start;
    if (end - start <= PULL_TO_REFRESH_PX) return;
    haptic('light');
    setRefreshing(true);
    void list.refetch().finally(() => setRefreshing(false));
  };

  const loading = list.isPending && list.fetchStatus !== 'idle';

  return (
    <div className="prospect-list">
      <div className="prospect-list__filters" role="group" aria-label="Filtrer par statut">
        {LIFECYCLE_FILTERS.map((entry) => (
          <button
            key={entry.label}
            type="button"
            className="field-pill"
            aria-pressed={filter === entry.stage}
            onClick={() => {
              haptic('light');
              setFilter(entry.stage);
            }}
          >
            {entry.label}
          </button>
        ))}
      </div>
      <p className="prospect-list__refresh" role="status" aria-live="polite">
        {refreshing ? 'Actualisation...' : ''}
      </p>
      {failure && !loading ? <p className="prospect-list__position field-muted">{POSITION_FAILURE_TEXTS[failure]}</p> : null}
      <div ref={scrollRef} className="prospect-list__scroll" onTouchStart={onTouchStart} onTouchEnd={onTouchEnd}>
        {loading ? (
          <div className="field-spinner" role="status" aria-label="Chargement des prospects" />
        ) : rows.length === 0 ? (
          <p className="prospect-list__empty">{emptyListText(filter !== null)}</p>
        ) : (
          <div className="prospect-list__space" role="list" style={{ height: virtualizer.getTotalSize() }}>
            {virtualizer.getVirtualItems().map((row) => {
              const { item, distance } = rows[row.index];
              return (
                <div
                  key={row.key}
                  ref={virtualizer.measureElement}
                  data-index={row.index}
                  role="listitem"
                  className="prospect-list__item"
                  style={{ transform: `translateY(${row.start}px)` }}
                >
                  <ProspectRow prospect={item} distance={distance} onSelect={onSelect} />
                </div>
              );
            })}
          </div>
        )}
      </div>
      {loading ? null : (
        <p className="prospect-list__count" aria-live="polite">
          {prospectCountText(rows.length, order)}
        </p>
      )}
    </div>
  );
}
