/**
 * The user's settings record (`calmeria:settings`): defaults, reading with a one-level merge, writing,
 * and the colours derived from the accent.
 */
import { isBusinessType, type BusinessType } from '../tracks';
import { STORAGE_KEYS, readKey } from '../storage/keys';
import { mergeOneLevel } from '../storage/envelope';
import { isPlainObject } from '../storage/values';
import { writeJson } from '../storage/storage';
import { DEFAULT_CROSSFADE_S } from '../audio/crossfadeTiming';

export type ThemeSetting = 'light' | 'dark' | 'auto';
export type ResolvedTheme = 'light' | 'dark';

/** The shop as edited in the settings view. A stored record may lack any field (it replaces the default whole). */
export interface BusinessSettings {
  name?: string;
  type?: BusinessType;
  address?: string;
}

export interface Settings {
  theme: ThemeSetting;
  accentColor: string;
  /** Seconds, 0 to 12. */
  crossfadeDuration: number;
  volumeNormalization: boolean;
  /** 0 to 1. */
  defaultVolume: number;
  notifications: boolean;
  business: BusinessSettings;
}

export const DEFAULT_ACCENT = '#e8a87c';
export const CROSSFADE_MAX_SECONDS = 12;

export const DEFAULT_SETTINGS: Readonly<Settings> = Object.freeze({
  theme: 'auto',
  accentColor: DEFAULT_ACCENT,
  crossfadeDuration: DEFAULT_CROSSFADE_S,
  volumeNormalization: false,
  defaultVolume: 0.8,
  notifications: true,
  business: Object.freeze({ name: '', type: 'restaurant', address: '' }) as BusinessSettings,
});

const SETTINGS_TAG = '[settings]';
const THEMES: readonly ThemeSetting[] = ['light', 'dark', 'auto'];

function clamp(value: number, low: number, high: number): number {
  return Math.min(high, Math.max(low, value));
}

function sanitizeBusiness(value: unknown): BusinessSettings {
  if (!isPlainObject(value)) return { ...DEFAULT_SETTINGS.business };
  const business: BusinessSettings = {};
  if (typeof value.name === 'string') business.name = value.name;
  if (isBusinessType(value.type)) business.type = value.type;
  if (typeof value.address === 'string') business.address = value.address;
  return business;
}

/**
 * Reads a settings record from any stored value: the stored fields replace the defaults one level deep
 * (a stored `business` replaces the default one whole), fields of the wrong kind or out of range are
 * dropped or brought back into range.
 */
export function settingsFromStored(stored: unknown): Settings {
  const merged = mergeOneLevel<Settings>({ ...DEFAULT_SETTINGS }, stored);
  return {
    ...merged,
    theme: THEMES.includes(merged.theme) ? merged.theme : DEFAULT_SETTINGS.theme,
    crossfadeDuration: clamp(merged.crossfadeDuration, 0, CROSSFADE_MAX_SECONDS),
    defaultVolume: clamp(merged.defaultVolume, 0, 1),
    business: merged.business === DEFAULT_SETTINGS.business ? { ...DEFAULT_SETTINGS.business } : sanitizeBusiness(merged.business),
  };
}

/** The stored settings, or the defaults when absent or unreadable. Never throws. */
export function readSettings(): Settings {
  return settingsFromStored(readKey('settings'));
}

/** Stores the whole record; a failed write is logged and the caller keeps its state. */
export function writeSettings(settings: Settings): void {
  writeJson(STORAGE_KEYS.settings, settings, SETTINGS_TAG);
}

/** Merges a partial record over the current one, one level deep. */
export function mergeSettings(current: Settings, partial: Partial<Settings>): Settings {
  const given = Object.fromEntries(Object.entries(partial).filter(([, value]) => value !== undefined));
  return settingsFromStored({ ...current, ...given });
}

/** `light` or `dark` for a theme setting; `auto` follows the system's preference. */
export function resolveTheme(theme: ThemeSetting, systemPrefersLight: boolean): ResolvedTheme {
  if (theme === 'auto') return systemPrefersLight ? 'light' : 'dark';
  return theme;
}

export interface AccentPalette {
  accent: string;
  hover: string;
  light: string;
}

const ACCENT_STEP = 30;

function parseHexColour(text: string): [number, number, number] | null {
  const match = /^#?([0-9a-f]{6}|[0-9a-f]{3})$/i.exec(text.trim());
  if (!match) return null;
  const hex = match[1].length === 3 ? [...match[1]].map((c) => c + c).join('') : match[1];
  return [0, 2, 4].map((i) => parseInt(hex.slice(i, i + 2), 16)) as [number, number, number];
}

function toHex(components: readonly number[]): string {
  return '#' + components.map((c) => clamp(Math.round(c), 0, 255).toString(16).padStart(2, '0')).join('');
}

/**
 * The accent and its two companions: hover = every component lowered by 30, light = raised by 30,
 * clamped to 0…255, written "#rrggbb" in lower case. An empty or unreadable accent uses the default.
 */
export function accentPalette(accentColor: string | null | undefined): AccentPalette {
  const rgb = parseHexColour(accentColor ?? '') ?? (parseHexColour(DEFAULT_ACCENT) as [number, number, number]);
  return {
    accent: toHex(rgb),
    hover: toHex(rgb.map((c) => c - ACCENT_STEP)),
    light: toHex(rgb.map((c) => c + ACCENT_STEP)),
  };
}
