/**
 * Runs the schedule wherever the player runs: mounted once by the application shell, it keeps a runner
 * active while the schedule is armed, on every route and while the window is hidden, so that an armed
 * schedule also resumes by itself after a restart. It waits for the player's audio to be coupled, so
 * that the player's own start-up (which stops anything playing before the decks exist) cannot undo the
 * first scheduled start.
 */
import { useEffect, useState, useSyncExternalStore } from 'react';
import { useAudioGraph } from '../audio/AudioGraphContext';
import { getUserPlaylists } from '../playlists/userPlaylists';
import { usePlayerActions } from '../player/PlayerProvider';
import { usePlayerStore } from '../stores/playerStore';
import { CURATED_PLAYLISTS, allTracks } from '../tracks';
import { applyScheduleNow, type ScheduleSources, type SchedulePlayerPort } from './applyScheduleNow';
import { ScheduleRunner } from './scheduleRunner';
import { getSchedule, scheduleActions, subscribeSchedule } from './useSchedule';

const sources: ScheduleSources = {
  getSetForDay: scheduleActions.getSetForDay,
  get catalogue() {
    return allTracks();
  },
  curated: CURATED_PLAYLISTS,
  userPlaylists: getUserPlaylists,
};

/** The player store's own start: it logs no history. */
const playerPort: SchedulePlayerPort = {
  setPlaylist: (list) => usePlayerStore.getState().setPlaylist(list),
  playTrack: (track, list, index) => usePlayerStore.getState().playTrack(track, list, index),
};

const engineStateOf = () => getSchedule().engineState;

export function ScheduleRunnerHost() {
  const engineState = useSyncExternalStore(subscribeSchedule, engineStateOf, engineStateOf);
  const { controller } = usePlayerActions();
  const { engine } = useAudioGraph();
  // Once coupled, a rebuilt audio graph does not count as a new start of the runner.
  const [playerReady, setPlayerReady] = useState(false);
  if (engine && !playerReady) setPlayerReady(true);

  useEffect(() => {
    if (engineState !== 'armed' || !playerReady) return;
    const runner = new ScheduleRunner({
      apply: (now, lastStartedId) => applyScheduleNow(now, lastStartedId, sources, playerPort),
      getSetForDay: scheduleActions.getSetForDay,
      loop: controller,
      page: typeof document === 'undefined' ? null : document,
    });
    runner.start();
    return () => runner.stop();
  }, [engineState, playerReady, controller]);
  return null;
}
