import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { NEW_COMPOSITION_MS, toComposedTrack } from '../../core/composed/composedTrack';
import { hostComposedTrack } from '../../core/composed/testing/composedFixtures';
import { TRACKS } from '../../core/tracks';
import { TrackRow } from '../playlist/TrackRow';
import { NewCompositionMark } from './NewCompositionMark';

const composedAt = 1_750_000_000_000;
const track = toComposedTrack(hostComposedTrack(4, 9, { composed_at: composedAt }))!;

describe('the "Nouveau" mark', () => {
  it.each([
    { name: 'an hour after it was composed', track, now: composedAt + 3_600_000, shown: true },
    { name: 'a second before its day is out', track, now: composedAt + NEW_COMPOSITION_MS - 1000, shown: true },
    { name: 'when its day is out', track, now: composedAt + NEW_COMPOSITION_MS, shown: false },
    { name: 'for a catalogue track', track: TRACKS[3], now: composedAt, shown: false },
  ])('$name: $shown', ({ track: shownTrack, now, shown }) => {
    render(<NewCompositionMark track={shownTrack} now={now} />);
    expect(screen.queryByText('Nouveau') !== null).toBe(shown);
  });

  it('is read in a playlist row beside the title', () => {
    const fresh = toComposedTrack(hostComposedTrack(4, 10, { composed_at: Date.now() - 60_000 }))!;
    render(<TrackRow track={fresh} position={1} liked={false} isCurrent={false} onPlay={() => {}} onToggleLike={() => {}} />);
    expect(screen.getByText('Nouveau')).toHaveAttribute('title', 'Composé sur cet ordinateur ces dernières 24 heures');
  });
});
