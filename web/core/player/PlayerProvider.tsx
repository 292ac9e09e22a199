/**
 * Offers the player's state and actions to every view, and couples the controller to the shared audio
 * graph. The decisions themselves live in `PlayerController`; this file only wires React to it.
 */
import { createContext, useContext, useEffect, useMemo, useRef, useState, useSyncExternalStore, type ReactNode } from 'react';
import { AudioGraphProvider, useAudioGraph } from '../audio/AudioGraphContext';
import { watchSoundOutput } from '../audio/soundOutputWatch';
import { useBusinessProfile } from '../business/businessProfile';
import { useSettingsContext } from '../settings/SettingsProvider';
import type { HistoryEntry } from '../storage/keys';
import { allTracks, getTrackById, type Track } from '../tracks';
import { getHistory, logPlayed, subscribeHistory } from './history';
import { getLikedTracks, subscribeLikedTracks, toggleLike } from './likedTracks';
import { browserMediaControls } from './mediaSession';
import type { PlayMode, RepeatMode } from './modes';
import { makeSessionId, PlayerController, type NextReason, type PlayerControllerDeps } from './PlayerController';
import { LOCAL_PLAYER_PORTS, type PlayerPorts } from './playerPorts';
import { ShopListening, type ShopIdentity } from './shopListening';
import { usePlayerStore, type PlayerFields } from '../stores/playerStore';

type Updater<T> = T | ((previous: T) => T);

export interface PlayerStateValue extends PlayerFields {
  queue: readonly Track[];
  history: readonly HistoryEntry[];
  /** The catalogue tracks of the five newest history entries. */
  recentlyPlayed: Track[];
  liked: ReadonlySet<number>;
  isLiked: (trackId: number) => boolean;
  playMode: PlayMode;
  repeatMode: RepeatMode;
}

export interface PlayerActionsValue {
  playTrack: (track: Track, list?: Track[] | null, index?: number) => void;
  setTrackIndex: (index: number) => void;
  setPlaylist: (list: Track[]) => void;
  setIsPlaying: (value: Updater<boolean>) => void;
  seek: (seconds: number) => void;
  setVolume: (value: Updater<number>) => void;
  registerAudioRef: (element: HTMLMediaElement | null) => void;
  activeAudioElementRef: { current: HTMLMediaElement | null };
  handleTimeUpdate: (position: number, duration: number) => void;
  toggleLike: (trackId: number) => void;
  addToQueue: (track: Track) => void;
  removeFromQueue: (trackId: number) => void;
  clearQueue: () => void;
  setQueue: (list: readonly Track[]) => void;
  playNext: (reason?: NextReason) => void;
  playPrev: () => void;
  previewNext: () => Track | null;
  seekRelative: (seconds: number) => void;
  cycleMode: () => void;
  cycleRepeat: () => void;
  controller: PlayerController;
}

const PlayerStateContext = createContext<PlayerStateValue | null>(null);
const PlayerActionsContext = createContext<PlayerActionsValue | null>(null);

const RECENT_COUNT = 5;

export function recentlyPlayedTracks(history: readonly HistoryEntry[]): Track[] {
  return history.slice(0, RECENT_COUNT).flatMap((entry) => {
    const track = getTrackById(entry.trackId);
    return track ? [track] : [];
  });
}

/** Shop listening records follow the shop known to the service. */
function useShopListening(listening: ShopListening, shop: ShopIdentity | null): void {
  useEffect(() => listening.setShop(shop), [listening, shop]);
  useEffect(() => {
    listening.playlistChanged(usePlayerStore.getState().playlist);
    const stop = usePlayerStore.subscribe((state, previous) => {
      if (state.playlist !== previous.playlist) listening.playlistChanged(state.playlist);
    });
    return () => {
      stop();
      listening.endSession();
    };
  }, [listening]);
}

export interface PlayerProviderProps {
  children?: ReactNode;
  /** The player's ways out to the service, usage records, notices and error reports; read once. */
  ports?: PlayerPorts;
  /** The shop known to the service (signed-in accounts only), or null. */
  shop?: ShopIdentity | null;
  /** Replaces any of the controller's ports (tests, other shells). */
  controllerDeps?: Partial<PlayerControllerDeps>;
}

/** Couples the engine of the shared audio graph to the controller as soon as it exists. */
function EngineCoupling({
  controller,
  crossfadeDuration,
  activeDeckRef,
  onSoundOutputLost,
}: {
  controller: PlayerController;
  crossfadeDuration: number;
  activeDeckRef: { current: HTMLMediaElement | null };
  onSoundOutputLost: () => void;
}) {
  const { engine, ctxRef, graphReady } = useAudioGraph();
  // `activeAudioElementRef` always names the deck that is heard.
  useEffect(() => {
    if (!engine) return;
    activeDeckRef.current = engine.activeElement;
    return engine.subscribe(() => {
      activeDeckRef.current = engine.activeElement;
    });
  }, [engine, activeDeckRef]);
  useEffect(() => {
    controller.attachEngine(engine, crossfadeDuration);
    return () => controller.attachEngine(null);
    // The crossfade duration follows below without re-coupling.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [controller, engine]);
  useEffect(() => controller.setCrossfadeDuration(crossfadeDuration), [controller, crossfadeDuration]);
  useEffect(() => {
    const ctx = ctxRef.current;
    if (!graphReady || !ctx) return;
    return watchSoundOutput(
      ctx,
      () => usePlayerStore.getState().isPlaying,
      () => {
        console.error('[Player] the audio clock stands still while music plays: the sound output is lost');
        onSoundOutputLost();
      },
    );
  }, [graphReady, ctxRef, onSoundOutputLost]);
  return null;
}

export function PlayerProvider({ children, ports = LOCAL_PLAYER_PORTS, shop = null, controllerDeps }: PlayerProviderProps) {
  const { settings } = useSettingsContext();
  const portsRef = useRef(ports);
  const depsRef = useRef(controllerDeps);
  const [sessionId] = useState(() => makeSessionId());
  const [listening] = useState(() => new ShopListening(portsRef.current.listeningSink, sessionId));
  const [controller] = useState(
    () =>
      new PlayerController({
        sessionId,
        listening,
        store: usePlayerStore,
        catalogue: allTracks,
        history: { get: getHistory, log: logPlayed },
        service: portsRef.current.service,
        recordUsage: portsRef.current.recordUsage,
        showError: portsRef.current.showError,
        reportError: portsRef.current.reportError,
        mediaControls: browserMediaControls(),
        businessType: () => useBusinessProfile.getState().businessType,
        ...depsRef.current,
      }),
  );
  useEffect(() => () => controller.destroy(), [controller]);
  useEffect(() => controller.listenToTray(window), [controller]);
  useEffect(() => controller.installMediaHandlers(), [controller]);
  useShopListening(listening, shop);

  const store = usePlayerStore();
  const snapshot = useSyncExternalStore(controller.subscribe, controller.getSnapshot, controller.getSnapshot);
  const history = useSyncExternalStore(subscribeHistory, getHistory, getHistory);
  const liked = useSyncExternalStore(subscribeLikedTracks, getLikedTracks, getLikedTracks);
  const activeAudioElementRef = useRef<HTMLMediaElement | null>(null);

  const actions = useMemo<PlayerActionsValue>(() => {
    const s = usePlayerStore.getState;
    return {
      playTrack: (track, list, index) => {
        s().playTrack(track, list, index);
        controller.logHistory(track.id);
      },
      setTrackIndex: controller.setTrackIndex,
      setPlaylist: (list) => s().setPlaylist(list),
      setIsPlaying: (value) => s().setIsPlaying(value),
      seek: controller.seek,
      setVolume: (value) => s().setVolume(value),
      registerAudioRef: (element) => {
        activeAudioElementRef.current = element;
      },
      activeAudioElementRef,
      handleTimeUpdate: (position, duration) => {
        s().setCurrentTime(position);
        s().setDuration(duration);
      },
      toggleLike,
      addToQueue: controller.addToQueue,
      removeFromQueue: controller.removeFromQueue,
      clearQueue: controller.clearQueue,
      setQueue: controller.setQueue,
      playNext: controller.playNext,
      playPrev: controller.playPrev,
      previewNext: controller.previewNext,
      seekRelative: controller.seekRelative,
      cycleMode: controller.cycleMode,
      cycleRepeat: controller.cycleRepeat,
      controller,
    };
  }, [controller]);

  const state = useMemo<PlayerStateValue>(
    () => ({
      currentTrack: store.currentTrack,
      isPlaying: store.isPlaying,
      playlist: store.playlist,
      currentTrackIndex: store.currentTrackIndex,
      currentTime: store.currentTime,
      duration: store.duration,
      volume: store.volume,
      queue: snapshot.queue,
      history,
      recentlyPlayed: recentlyPlayedTracks(history),
      liked,
      isLiked: (trackId) => liked.has(trackId),
      playMode: snapshot.mode,
      repeatMode: snapshot.repeat,
    }),
    [
      store.currentTrack,
      store.isPlaying,
      store.playlist,
      store.currentTrackIndex,
      store.currentTime,
      store.duration,
      store.volume,
      snapshot,
      history,
      liked,
    ],
  );

  return (
    <PlayerActionsContext.Provider value={actions}>
      <PlayerStateContext.Provider value={state}>
        <AudioGraphProvider crossfadeDuration={settings.crossfadeDuration}>
          <EngineCoupling
            controller={controller}
            crossfadeDuration={settings.crossfadeDuration}
            activeDeckRef={activeAudioElementRef}
            onSoundOutputLost={portsRef.current.soundOutputLost}
          />
          {children}
        </AudioGraphProvider>
      </PlayerStateContext.Provider>
    </PlayerActionsContext.Provider>
  );
}

export function usePlayerState(): PlayerStateValue {
  const value = useContext(PlayerStateContext);
  if (!value) throw new Error('usePlayerState must be inside PlayerProvider');
  return value;
}

export function usePlayerActions(): PlayerActionsValue {
  const value = useContext(PlayerActionsContext);
  if (!value) throw new Error('usePlayerActions must be inside PlayerProvider');
  return value;
}

export function usePlayer(): PlayerStateValue & PlayerActionsValue {
  const state = useContext(PlayerStateContext);
  const actions = useContext(PlayerActionsContext);
  if (!state || !actions) throw new Error('usePlayer must be inside PlayerProvider');
  return { ...state, ...actions };
}
