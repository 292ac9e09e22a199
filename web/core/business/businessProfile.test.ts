import { STORAGE_KEYS } from '../storage/keys';
import { useBusinessProfile, writeOnboardedRecord } from './businessProfile';

const profile = () => useBusinessProfile.getState();
const stored = () => JSON.parse(localStorage.getItem(STORAGE_KEYS.business)!);

describe('business profile', () => {
  beforeEach(() => profile().reset());

  it('stores a version-0 envelope and sets only the given fields with a completion time', () => {
    vi.spyOn(Date, 'now').mockReturnValue(5000);
    profile().setBusinessProfile({ type: 'cafe', moods: ['calme'] });
    expect(stored()).toEqual({ version: 0, state: { businessType: 'cafe', moods: ['calme'], completedAt: 5000, sourceMetadata: {} } });
    profile().setBusinessType('bar');
    expect(profile()).toMatchObject({ businessType: 'bar', moods: ['calme'] });
  });

  it('merges onboarding data one level deep and resets to no profile', () => {
    profile().setOnboardingData({ energyLevel: 'medium', sourceMetadata: { energyLevel: 'user_explicit' } });
    profile().setOnboardingData({ sourceMetadata: { daypartMode: 'recommended_default' } });
    expect(profile().sourceMetadata).toEqual({ daypartMode: 'recommended_default' });
    expect(profile().energyLevel).toBe('medium');
    profile().reset();
    expect(profile().businessType).toBeUndefined();
    expect(stored().state).toEqual({ sourceMetadata: {} });
  });

  it('restores fields of the right kind and ignores another version', async () => {
    localStorage.setItem(STORAGE_KEYS.business, JSON.stringify({ version: 0, state: { businessType: 'spa', moods: 'x', completedAt: 9 } }));
    await useBusinessProfile.persist.rehydrate();
    expect(profile()).toMatchObject({ businessType: 'spa', completedAt: 9, moods: undefined });
    vi.spyOn(console, 'error').mockImplementation(() => {});
    profile().reset();
    localStorage.setItem(STORAGE_KEYS.business, JSON.stringify({ version: 1, state: { businessType: 'gym' } }));
    await useBusinessProfile.persist.rehydrate();
    expect(profile().businessType).toBeUndefined();
  });

  it('writes the onboarding record', () => {
    writeOnboardedRecord('hotel', ['chic'], 77);
    expect(JSON.parse(localStorage.getItem(STORAGE_KEYS.onboarded)!)).toEqual({ businessType: 'hotel', moods: ['chic'], completedAt: 77 });
  });
});
