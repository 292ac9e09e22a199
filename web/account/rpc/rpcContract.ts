// Our side of the hosted service's RPC contract: every procedure the player calls, whether it
// is a query or a mutation, its input, the fields callers read from its result, and the
// query-cache options its callers use. The service is outside the product; the client is
// typed against this description rather than against the service's own code.

import type { GeneratedPlaylist } from '../../core/onboarding/madeForYou';

/** Mutations that only report success; their result is not read. */
type Success = unknown;

export type { GeneratedPlaylist, MadeForYouAxisKind } from '../../core/onboarding/madeForYou';

export interface ShelfPlaylist {
  id: string;
  name: string;
  coverUrl?: string | null;
  coverStrategy?: string | null;
  coverAttribution?: string | null;
  trackCount: number;
  isWildCard?: boolean;
}

export interface DefaultPlaylist {
  id: string;
  name: string;
  coverUrl?: string | null;
  coverStrategy?: string | null;
  coverAttribution?: string | null;
  trackCount: number;
  pinnedPosition?: number | null;
  generatedAt?: string | Date | null;
  axes?: { businessType?: string; mood?: string; daypart?: string };
}

export interface BusinessProfile {
  establishmentIdentityCompleted?: boolean;
  certificateNumber?: string | null;
  certificateIssuedAt?: string | null;
  legalName?: string | null;
  businessName?: string | null;
  siret?: string | null;
  representativeName?: string | null;
  gerantName?: string | null;
  establishmentAddress?: string | null;
}

export interface RemoteZone {
  id: string;
  name: string;
  deviceType: string;
  volume: number;
  isPlaying: boolean;
  currentTrackId: number | null;
}

export type LifecycleStage = 'LEAD' | 'ENGAGED' | 'TRIALING' | 'ACTIVE' | 'AT_RISK' | 'CHURNED' | 'NURTURE';

/** A field-mode prospect ("salon"); every field but `id` may be missing. */
export interface ProspectRecord {
  id: string;
  name?: string | null;
  commercialName?: string | null;
  legalName?: string | null;
  tradeName?: string | null;
  lifecycleStage?: LifecycleStage | null;
  city?: string | null;
  address?: string | null;
  postalCode?: string | null;
  siret?: string | null;
  phone?: string | null;
  contactPhone?: string | null;
  email?: string | null;
  nextActionAt?: string | Date | null;
  latitude?: number | null;
  longitude?: number | null;
}

export interface CrmActivity {
  id: string;
  channel: string;
  subject?: string | null;
  body?: string | null;
  createdAt: string | Date;
}

export type SkipReason = 'manual_next' | 'manual_prev' | 'natural_end';

/** Procedure path → kind, input and result. `input: void` marks procedures called without input. */
export interface RpcContract {
  'businessProfile.get': { kind: 'query'; input: void; output: BusinessProfile | null };
  'businessProfile.setEstablishmentIdentity': {
    kind: 'mutation';
    input: { legalName: string; siret: string; representativeName: string; address: string; sonorizedZones: string };
    output: Success;
  };
  'compliance.acknowledgeAIDisclosure': {
    kind: 'mutation';
    input: { disclosureType: 'ai_first_launch' };
    output: Success;
  };
  'userPreferences.set': {
    kind: 'mutation';
    input: {
      businessType: string | null;
      ambiance: string | null;
      moods: string[];
      energyLevel: string | number | null;
      lyricsPreference: string | null;
      daypartMode: string | null;
      negativeFilters: string[];
      sourceMetadata: Record<string, unknown>;
      markCompleted: true;
    };
    output: Success;
  };
  'playlists.generateMadeForYou': { kind: 'mutation'; input: void; output: { playlists: GeneratedPlaylist[] } };
  'playlists.madeForYouShelf': { kind: 'query'; input: void; output: { playlists: ShelfPlaylist[] } };
  'playlists.listDefaults': { kind: 'query'; input: void; output: { playlists: DefaultPlaylist[] } };
  'playlists.pinDefault': {
    kind: 'mutation';
    input: { playlistId: string; pinnedPosition: 1 | null };
    output: Success;
  };
  'playlists.followDefault': { kind: 'mutation'; input: { playlistId: string }; output: { name: string } };
  'playlists.duplicateDefault': { kind: 'mutation'; input: { playlistId: string }; output: { name: string } };
  'likes.toggle': { kind: 'mutation'; input: { trackId: number; action: 'add' | 'remove' }; output: Success };
  'engine.getSmartNext': {
    kind: 'mutation';
    input: { currentTrackId: number | null; historyTrackIds: number[]; sessionId: string };
    output: { track?: { trackId: number } | null } | null;
  };
  'playback.recordEvent': {
    kind: 'mutation';
    input: {
      trackId: number;
      playedMs: number;
      completed: boolean;
      skipped: boolean;
      skipReason: SkipReason | null;
      action: 'skip' | 'complete';
      wasOwnerAction: boolean;
      sessionId: string;
      businessType: string | null;
    };
    output: Success;
  };
  'salons.mineCurrent': {
    kind: 'query';
    input: void;
    output: { salonId?: string | null; businessProfileId?: string | null } | null;
  };
  'zones.list': { kind: 'query'; input: void; output: { zones: RemoteZone[] } };
  'zones.create': { kind: 'mutation'; input: { name: string; deviceType: 'web' }; output: Success };
  'zones.update': {
    kind: 'mutation';
    input: { id: string; name: string } | { id: string; volume: number };
    output: Success;
  };
  'zones.delete': { kind: 'mutation'; input: { id: string }; output: Success };
  'zones.sync': { kind: 'mutation'; input: { id: string; command: 'play' | 'pause' }; output: Success };
  'zones.syncMoodArc': {
    kind: 'mutation';
    input: { zoneIds: string[]; businessType: string; durationHours: 4 };
    output: { count: number };
  };
  'salons.list': {
    kind: 'query';
    input: { limit: 200; lifecycleStage?: LifecycleStage };
    output: { salons: ProspectRecord[] };
  };
  'salons.byId': { kind: 'query'; input: { id: string }; output: { salon: ProspectRecord | null } };
  'salons.create': {
    kind: 'mutation';
    input: {
      legalName: string;
      siret?: string;
      contactPhone?: string;
      contactEmail?: string;
      source: 'd2d';
      notes?: string;
    };
    output: { id: string };
  };
  'salons.previewStatusActions': {
    kind: 'query';
    input: { salonId: string; status: string; metadata: Record<string, unknown> };
    output: { lifecycleChange?: string | null; actions?: { description: string }[] };
  };
  'salons.confirmStatus': {
    kind: 'mutation';
    input: { salonId: string; status: string; metadata?: Record<string, unknown> };
    output: Success;
  };
  'crmActivities.list': {
    kind: 'query';
    input: { salonId: string; limit: 20 };
    output: { activities: CrmActivity[] };
  };
  'crmActivities.createNote': { kind: 'mutation'; input: { salonId: string; body: string }; output: Success };
  'crmActivities.logD2DVisit': {
    kind: 'mutation';
    input: { salonId: string; subject: string; body?: string };
    output: Success;
  };
}

export type ProcedurePath = keyof RpcContract;
export type QueryPath = { [P in ProcedurePath]: RpcContract[P]['kind'] extends 'query' ? P : never }[ProcedurePath];
export type MutationPath = Exclude<ProcedurePath, QueryPath>;
export type ProcedureInput<P extends ProcedurePath> = RpcContract[P]['input'];
export type ProcedureOutput<P extends ProcedurePath> = RpcContract[P]['output'];

/** The kind of every procedure, as data (the client needs it at run time). */
export const PROCEDURE_KINDS: { readonly [P in ProcedurePath]: RpcContract[P]['kind'] } = {
  'businessProfile.get': 'query',
  'businessProfile.setEstablishmentIdentity': 'mutation',
  'compliance.acknowledgeAIDisclosure': 'mutation',
  'userPreferences.set': 'mutation',
  'playlists.generateMadeForYou': 'mutation',
  'playlists.madeForYouShelf': 'query',
  'playlists.listDefaults': 'query',
  'playlists.pinDefault': 'mutation',
  'playlists.followDefault': 'mutation',
  'playlists.duplicateDefault': 'mutation',
  'likes.toggle': 'mutation',
  'engine.getSmartNext': 'mutation',
  'playback.recordEvent': 'mutation',
  'salons.mineCurrent': 'query',
  'zones.list': 'query',
  'zones.create': 'mutation',
  'zones.update': 'mutation',
  'zones.delete': 'mutation',
  'zones.sync': 'mutation',
  'zones.syncMoodArc': 'mutation',
  'salons.list': 'query',
  'salons.byId': 'query',
  'salons.create': 'mutation',
  'salons.previewStatusActions': 'query',
  'salons.confirmStatus': 'mutation',
  'crmActivities.list': 'query',
  'crmActivities.createNote': 'mutation',
  'crmActivities.logD2DVisit': 'mutation',
};

export interface QueryCacheOptions {
  staleTime?: number;
  retry?: number | false;
  refetchOnWindowFocus?: boolean;
}

/**
 * Cache options that callers of a query use instead of the defaults (30 s freshness, one retry).
 * `zones.list` is further gated by its caller on a user being present.
 */
export const QUERY_OPTIONS: { readonly [P in QueryPath]: QueryCacheOptions } = {
  'businessProfile.get': {},
  'playlists.madeForYouShelf': { staleTime: 5 * 60_000 },
  'playlists.listDefaults': {},
  'salons.mineCurrent': { staleTime: 5 * 60_000, retry: 1, refetchOnWindowFocus: false },
  'zones.list': { staleTime: 30_000, retry: false },
  'salons.list': { staleTime: 30_000 },
  'salons.byId': { staleTime: 10_000 },
  'salons.previewStatusActions': {},
  'crmActivities.list': { staleTime: 10_000 },
};
