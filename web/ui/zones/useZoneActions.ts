/**
 * What the zones view does to a zone: local zones change in the local store; service zones go through
 * the service's zone procedures, whose failures are reported with the service's message, and the list is
 * fetched again after each change. A creation the service cannot make becomes a local zone.
 */
import { useCallback, useMemo } from 'react';
import { useRpcClient } from '../../account/rpc/RpcProvider';
import { trackEvent } from '../../account/usage/trackEvent';
import { ZONE_NOTICES } from '../../core/notices/zoneNotices';
import { createLocalZone, deleteLocalZone, updateLocalZone } from '../../core/zones/localZones';
import type { Zone } from '../../core/zones/zoneRecord';
import { useZones } from '../../core/zones/ZonesProvider';

/** Hours over which an aligned ambiance arc runs. */
export const MOOD_ARC_HOURS = 4;

function messageOf(error: unknown): string {
  return error instanceof Error && error.message ? error.message : 'Unknown error';
}

export interface ZoneActions {
  /** Creates a zone with the (trimmed, non-empty) name; never fails. */
  create(name: string): Promise<void>;
  /** Renames; resolves true when the name was changed (false after a reported failure). */
  rename(zone: Zone, name: string): Promise<boolean>;
  remove(zone: Zone): Promise<void>;
  /** Flips play/pause from the state shown. */
  togglePlay(zone: Zone, playing: boolean): Promise<void>;
  setVolume(zone: Zone, volume: number): Promise<void>;
  alignAmbiances(zones: readonly Zone[], businessType: string): Promise<void>;
}

export function useZoneActions(): ZoneActions {
  const client = useRpcClient();
  const { refetch, serviceAvailable } = useZones();

  const create = useCallback(
    async (name: string) => {
      if (serviceAvailable) {
        try {
          await client.mutate('zones.create', { name, deviceType: 'web' });
          await refetch();
          ZONE_NOTICES.zoneCreated();
          trackEvent('zone_event', { action: 'create' });
          return;
        } catch {
          // The service could not make it: the zone is kept on this computer instead.
        }
      }
      createLocalZone(name, 'web');
      ZONE_NOTICES.zoneCreatedLocally();
      trackEvent('zone_event', { action: 'create_local' });
    },
    [client, refetch, serviceAvailable],
  );

  const rename = useCallback(
    async (zone: Zone, name: string) => {
      if (zone.isLocal) {
        updateLocalZone(zone.id, { name });
        ZONE_NOTICES.zoneRenamed();
        return true;
      }
      try {
        await client.mutate('zones.update', { id: zone.id, name });
      } catch (error) {
        ZONE_NOTICES.renameFailed(messageOf(error));
        return false;
      }
      await refetch();
      ZONE_NOTICES.zoneRenamed();
      return true;
    },
    [client, refetch],
  );

  const remove = useCallback(
    async (zone: Zone) => {
      if (zone.isLocal) {
        deleteLocalZone(zone.id);
        ZONE_NOTICES.zoneDeleted();
        trackEvent('zone_event', { action: 'delete_local' });
        return;
      }
      try {
        await client.mutate('zones.delete', { id: zone.id });
      } catch (error) {
        ZONE_NOTICES.deleteFailed(messageOf(error));
        return;
      }
      await refetch();
      ZONE_NOTICES.zoneDeleted();
      trackEvent('zone_event', { action: 'delete' });
    },
    [client, refetch],
  );

  const togglePlay = useCallback(
    async (zone: Zone, playing: boolean) => {
      if (zone.isLocal) {
        updateLocalZone(zone.id, { isPlaying: !playing });
        return;
      }
      const command = playing ? 'pause' : 'play';
      trackEvent('zone_command_sent', { zoneId: zone.id, type: command });
      try {
        await client.mutate('zones.sync', { id: zone.id, command });
      } catch (error) {
        ZONE_NOTICES.playPauseFailed(messageOf(error));
        return;
      }
      await refetch();
    },
    [client, refetch],
  );

  const setVolume = useCallback(
    async (zone: Zone, volume: number) => {
      if (zone.isLocal) {
        updateLocalZone(zone.id, { volume });
        return;
      }
      try {
        await client.mutate('zones.update', { id: zone.id, volume });
      } catch (error) {
        ZONE_NOTICES.volumeFailed(messageOf(error));
        return;
      }
      await refetch();
    },
    [client, refetch],
  );

  const alignAmbiances = useCallback(
    async (zones: readonly Zone[], businessType: string) => {
      try {
        const { count } = await client.mutate('zones.syncMoodArc', {
          zoneIds: zones.map((zone) => zone.id),
          businessType,
          durationHours: MOOD_ARC_HOURS,
        });
        ZONE_NOTICES.moodArcsSynced(count, businessType);
        trackEvent('multi_zone_mood_arc_synced', { count, businessType });
      } catch (error) {
        ZONE_NOTICES.moodArcsFailed(messageOf(error));
      }
    },
    [client],
  );

  return useMemo(
    () => ({ create, rename, remove, togglePlay, setVolume, alignAmbiances }),
    [create, rename, remove, togglePlay, setVolume, alignAmbiances],
  );
}
