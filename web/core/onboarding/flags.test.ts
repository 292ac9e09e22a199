import { isOnboardingNeeded, isPlayerTourNeeded, isPlaylistTourNeeded, markPlayerTourCompleted, markPlaylistTourCompleted } from './flags';

describe('onboarding flags', () => {
  it('are due while their keys are absent, and done once the tours are marked', () => {
    expect([isOnboardingNeeded(), isPlayerTourNeeded(), isPlaylistTourNeeded()]).toEqual([true, true, true]);
    markPlayerTourCompleted(1700000000000);
    expect(localStorage.getItem('calmeria:player-tour-completed-v1')).toBe('1700000000000');
    expect([isPlayerTourNeeded(), isPlaylistTourNeeded()]).toEqual([false, true]);
    markPlaylistTourCompleted(5);
    expect(isPlaylistTourNeeded()).toBe(false);
    localStorage.setItem('calmeria:onboarded', '{oops');
    expect(isOnboardingNeeded()).toBe(false); // present, even unreadable: the onboarding was answered
  });
});
