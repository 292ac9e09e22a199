import { isOnboardingNeeded, isPlayerTourNeeded, isPlaylistTourNeeded, markPlayerTourCompleted, markPlaylistTourCompleted } from './flags';

describe('onboarding flags', () => {
  it('are due while their keys are absent, and done once the tours are marked', () => {
    expect([isOnboardingNeeded(), isPlayerTourNeeded(), isPlaylistTourNeeded()]).toEqual([true, true, true]);
    markPlayerTourCompleted(1700000000000);
    expect(localStorage.getItem('calmeria:player-tour-completed-v1')).toBe('1700000000000');
    expect([isPlayerTourNeeded(), isPlaylistTourNeeded()]).toEqual([false, true]);
    markPlaylistTourCompleted(5);
    expect(isPlaylistTourNeeded()).toBe(false);
    localStorage.setItem('calmeria:onboarded', '{"businessType":"bar","moods":[],"completedAt":1}');
    expect(isOnboardingNeeded()).toBe(false);
  });

  // A damaged value brings the guidance back rather than hiding it for good.
  it.each([
    ['calmeria:onboarded', '{oops'],
    ['calmeria:onboarded', '"bar"'],
    ['calmeria:onboarded', '[1,2]'],
    ['calmeria:player-tour-completed-v1', 'hier'],
    ['calmeria:playlist-tour-completed-v1', '-3'],
  ])('count %s holding %j as not done', (key, raw) => {
    localStorage.setItem(key, raw);
    expect([isOnboardingNeeded(), isPlayerTourNeeded(), isPlaylistTourNeeded()]).toEqual([true, true, true]);
  });
});
