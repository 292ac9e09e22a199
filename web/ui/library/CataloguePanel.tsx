/**
 * "Catalogue": the playlists the service generates for the shop, with filter chips, three sort orders, a
 * grid or list display, pinning, and the follow-or-duplicate dialog.
 */
import { useMemo } from 'react';
import { LayoutGrid, List, Pin } from 'lucide-react';
import { rpcQueryKey } from '../../account/rpc/rpcQueries';
import type { DefaultPlaylist } from '../../account/rpc/rpcContract';
import { useRpcMutation, useRpcQuery, useRpcQueryCache } from '../../account/rpc/useRpc';
import { isLocalGeneratedId } from '../../core/generatedPlaylists/localCatalogue';
import { STORAGE_KEYS } from '../../core/storage/keys';
import { ContextualHint } from '../components/ContextualHint';
import { PlaylistCover } from '../components/PlaylistCover';
import { useOpenGeneratedPlaylist } from './openGeneratedPlaylist';
import {
  SORT_LABELS,
  buildChips,
  catalogueCountLabel,
  filterByChip,
  isPinned,
  sortCatalogue,
  usablePlaylists,
  type CatalogueDisplay,
  type CatalogueSort,
} from './catalogue';

export interface CatalogueState {
  chip: string;
  sort: CatalogueSort;
  display: CatalogueDisplay;
}

export const INITIAL_CATALOGUE_STATE: CatalogueState = { chip: 'all', sort: 'default', display: 'grid' };

export interface CataloguePanelProps {
  state: CatalogueState;
  onStateChange: (change: Partial<CatalogueState>) => void;
  onFollow: (playlist: DefaultPlaylist) => void;
}

const SORTS = Object.keys(SORT_LABELS) as CatalogueSort[];

function PinButton({ playlist }: { playlist: DefaultPlaylist }) {
  const queryClient = useRpcQueryCache();
  const pin = useRpcMutation('playlists.pinDefault', {
    onSuccess: () => queryClient.invalidateQueries({ queryKey: rpcQueryKey('playlists.listDefaults') }),
  });
  const pinned = isPinned(playlist);
  const name = playlist.name ?? '';
  return (
    <button
      type="button"
      className={pinned ? 'library-card__pin is-active' : 'library-card__pin'}
      aria-label={pinned ? `Désépingler ${name}` : `Épingler ${name}`}
      title={pinned ? 'Désépingler' : 'Épingler'}
      aria-pressed={pinned}
      disabled={pin.isPending}
      // A failed request changes nothing; the button is enabled again.
      onClick={() => pin.mutate({ playlistId: playlist.id, pinnedPosition: pinned ? null : 1 }, { onError: () => {} })}
    >
      <Pin size={16} aria-hidden="true" fill={pinned ? 'currentColor' : 'none'} />
    </button>
  );
}

function CatalogueCard({ playlist, onFollow }: { playlist: DefaultPlaylist; onFollow: () => void }) {
  const openGenerated = useOpenGeneratedPlaylist();
  const name = playlist.name ?? '';
  const hasCount = typeof playlist.trackCount === 'number' && Number.isFinite(playlist.trackCount);
  const cover = (
    <PlaylistCover
      className="library-card__cover"
      cover={playlist.coverUrl}
      name={name}
      size={120}
      coverStrategy={playlist.coverStrategy ?? undefined}
      attribution={playlist.coverAttribution ?? undefined}
    />
  );
  // A playlist generated on this computer opens on its page; the service's have no page of their own.
  const openable = isLocalGeneratedId(playlist.id);
  return (
    <li className="library-card">
      <div className="library-card__art">
        {openable ? (
          <button type="button" className="library-card__open" aria-label={`Ouvrir ${name}`} onClick={() => openGenerated(playlist.id)}>
            {cover}
          </button>
        ) : (
          cover
        )}
        <PinButton playlist={playlist} />
      </div>
      <div className="library-card__text">
        <span className="library-card__name">{name}</span>
        {hasCount ? <span className="library-card__count">{`${playlist.trackCount} titres`}</span> : null}
      </div>
      <ContextualHint
        storageKey={STORAGE_KEYS.hintHeart}
        trigger="hover"
        title="Astuce"
        text="Cliquez pour ajouter à vos favoris"
        side="top"
      >
        <button type="button" className="button library-card__follow" aria-label={`Suivre la playlist ${name}`} onClick={onFollow}>
          Suivre
        </button>
      </ContextualHint>
    </li>
  );
}

export function CataloguePanel({ state, onStateChange, onFollow }: CataloguePanelProps) {
  const { data } = useRpcQuery('playlists.listDefaults');
  const playlists = useMemo(() => usablePlaylists(data), [data]);
  const chips = useMemo(() => buildChips(playlists), [playlists]);
  const shown = useMemo(() => sortCatalogue(filterByChip(playlists, state.chip), state.sort), [playlists, state.chip, state.sort]);

  if (playlists.length === 0) {
    return <p className="library-note">Le catalogue se génère chaque nuit. Revenez demain !</p>;
  }
  return (
    <>
      <ul className="library-chips" aria-label="Filtres">
        {chips.map((chip) => (
          <li key={chip.id}>
            <button
              type="button"
              className={chip.id === state.chip ? 'library-chip active' : 'library-chip'}
              aria-pressed={chip.id === state.chip}
              onClick={() => onStateChange({ chip: chip.id })}
            >
              {chip.label}
              {chip.count > 0 ? <span className="library-chip__count">{chip.count}</span> : null}
            </button>
          </li>
        ))}
      </ul>
      <div className="library-toolbar">
        <select
          className="library-select"
          aria-label="Trier le catalogue"
          value={state.sort}
          onChange={(event) => onStateChange({ sort: event.target.value as CatalogueSort })}
        >
          {SORTS.map((sort) => (
            <option key={sort} value={sort}>
              {SORT_LABELS[sort]}
            </option>
          ))}
        </select>
        <div className="library-segmented" role="group" aria-label="Mode d'affichage">
          {(
            [
              ['grid', 'Vue grille', LayoutGrid],
              ['list', 'Vue liste', List],
            ] as const
          ).map(([display, label, Icon]) => (
            <button
              key={display}
              type="button"
              className={state.display === display ? 'library-segmented__option active' : 'library-segmented__option'}
              aria-label={label}
              title={label}
              aria-pressed={state.display === display}
              onClick={() => onStateChange({ display })}
            >
              <Icon size={16} aria-hidden="true" />
            </button>
          ))}
        </div>
      </div>
      <ul className={`library-cards library-cards--${state.display}`} aria-label={catalogueCountLabel(shown.length)}>
        {shown.map((playlist) => (
          <CatalogueCard key={playlist.id} playlist={playlist} onFollow={() => onFollow(playlist)} />
        ))}
      </ul>
    </>
  );
}
