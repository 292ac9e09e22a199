/**
 * "Sélectionné pour vous": the playlists the hosted service picked for the shop, each of which can be
 * followed. Asked only when the service is usable; hidden when the answer fails or holds no playlist.
 */
import { Sparkles } from 'lucide-react';
import { useMemo } from 'react';
import { rpcQueryKey } from '../../account/rpc/rpcQueries';
import { useRpcMutation, useRpcQuery, useRpcQueryCache } from '../../account/rpc/useRpc';
import { NOTICES } from '../../core/notices/notices';
import { PlaylistCover } from '../components/PlaylistCover';
import { shelfPlaylists, type ShelfItem } from './shelfPlaylists';

export interface MadeForYouShelfProps {
  /** False while no hosted service is usable: nothing is asked and nothing is shown. */
  enabled: boolean;
}

function ShelfCard({ item, following, onFollow }: { item: ShelfItem; following: boolean; onFollow: () => void }) {
  return (
    <div className={item.isWildCard ? 'mfy-card mfy-card--wild' : 'mfy-card'} data-wild={item.isWildCard ? 'true' : undefined}>
      <PlaylistCover
        cover={item.coverUrl}
        name={item.name}
        size={120}
        coverStrategy={item.coverStrategy ?? undefined}
        attribution={item.coverAttribution ?? undefined}
      />
      <span className="mfy-card__name">{item.name}</span>
      {item.trackCount !== null ? <span className="mfy-card__count">{item.trackCount} titres</span> : null}
      <button
        type="button"
        className="mfy-card__follow"
        aria-label={`Suivre la playlist ${item.name}`}
        disabled={following}
        onClick={onFollow}
      >
        Suivre
      </button>
    </div>
  );
}

export function MadeForYouShelf({ enabled }: MadeForYouShelfProps) {
  const queryClient = useRpcQueryCache();
  const shelf = useRpcQuery('playlists.madeForYouShelf', undefined, { enabled });
  const follow = useRpcMutation('playlists.followDefault', {
    onSuccess: () => {
      // The followed playlist now belongs to the shop's library.
      void queryClient.invalidateQueries({ queryKey: rpcQueryKey('playlists.listDefaults') });
    },
  });
  const followItem = (item: ShelfItem) =>
    follow.mutate(
      { playlistId: item.id },
      {
        onSuccess: (followed) => {
          const name = typeof followed?.name === 'string' && followed.name.trim() !== '' ? followed.name : item.name;
          NOTICES.playlistFollowed(name);
        },
      },
    );
  const items = useMemo(() => (enabled && shelf.isSuccess ? shelfPlaylists(shelf.data) : []), [enabled, shelf.isSuccess, shelf.data]);
  if (items.length === 0) return null;

  return (
    <section className="home-section" aria-labelledby="home-shelf-heading" data-testid="made-for-you-shelf">
      <h2 id="home-shelf-heading" className="home-section__title">
        <Sparkles size={20} aria-hidden="true" className="home-section__title-icon" />
        Sélectionné pour vous
      </h2>
      <div className="mfy-row">
        {items.map((item) => (
          <ShelfCard key={item.id} item={item} following={follow.isPending} onFollow={() => followItem(item)} />
        ))}
      </div>
    </section>
  );
}
