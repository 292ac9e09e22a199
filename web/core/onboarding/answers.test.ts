import {
  answer,
  buildPreferences,
  initialAnswers,
  isIdentityComplete,
  prefilledIdentity,
  siretError,
  submittedIdentity,
  toggleMood,
  withSkipDefaults,
} from './answers';

const SIRET_ERROR = 'Le SIRET doit contenir exactement 14 chiffres';

describe('onboarding answers', () => {
  it('start with the recommended energy and evolution, marked as recommendations', () => {
    expect(initialAnswers()).toEqual({
      businessType: null,
      moods: [],
      energyLevel: 'equilibre',
      lyricsPreference: null,
      daypartMode: 'evolutive',
      negativeFilters: [],
      sourceMetadata: { energyLevel: 'recommended_default', daypartMode: 'recommended_default' },
    });
  });

  it('mark every answer the user gives as explicit, without touching the others', () => {
    const given = answer(initialAnswers(), 'energyLevel', 'dynamique');
    expect(given.energyLevel).toBe('dynamique');
    expect(given.sourceMetadata).toEqual({ energyLevel: 'user_explicit', daypartMode: 'recommended_default' });
  });

  it('keep at most three moods: a fourth selection is ignored, a deselection frees a place', () => {
    let moods = toggleMood([], 'chill');
    moods = toggleMood(moods, 'cosy');
    moods = toggleMood(moods, 'festif');
    expect(toggleMood(moods, 'trendy')).toEqual(['chill', 'cosy', 'festif']);
    expect(toggleMood(toggleMood(moods, 'cosy'), 'trendy')).toEqual(['chill', 'festif', 'trendy']);
  });

  it('a skip fills in restaurant and both as recommendations, and keeps what was answered', () => {
    const skipped = withSkipDefaults(answer(initialAnswers(), 'moods', ['chill']));
    expect(skipped).toMatchObject({ businessType: 'restaurant', lyricsPreference: 'both', moods: ['chill'] });
    expect(skipped.sourceMetadata).toMatchObject({
      businessType: 'recommended_default',
      lyricsPreference: 'recommended_default',
      moods: 'user_explicit',
    });
    const answered = withSkipDefaults(answer(answer(initialAnswers(), 'businessType', 'spa'), 'lyricsPreference', 'with'));
    expect(answered).toMatchObject({ businessType: 'spa', lyricsPreference: 'with' });
    expect(answered.sourceMetadata).toMatchObject({ businessType: 'user_explicit', lyricsPreference: 'user_explicit' });
  });

  it('send the first mood as the ambiance, or none', () => {
    const withMoods = answer(answer(initialAnswers(), 'businessType', 'bar'), 'moods', ['festif', 'trendy']);
    expect(buildPreferences(withMoods)).toMatchObject({
      businessType: 'bar',
      ambiance: 'festif',
      moods: ['festif', 'trendy'],
      markCompleted: true,
    });
    expect(buildPreferences(initialAnswers()).ambiance).toBeNull();
  });
});

describe('establishment identity', () => {
  it.each([
    ['', null],
    ['12345678901234', null],
    ['123 456 789 01234', null],
    ['1234567890123', SIRET_ERROR],
    ['123456789012345', SIRET_ERROR],
    ['1234567890123A', SIRET_ERROR],
    ['   ', null],
  ])('SIRET %j gives %j', (siret, error) => {
    expect(siretError(siret)).toBe(error);
  });

  const filled = {
    legalName: 'SAS Le Comptoir',
    siret: '123 456 789 01234',
    representativeName: 'Marie Dupont',
    address: '12 rue de la Paix',
    sonorizedZones: '',
  };

  it.each([
    ['all four fields and 14 digits', {}, true],
    ['a blank legal name', { legalName: '   ' }, false],
    ['a blank representative', { representativeName: '' }, false],
    ['a blank address', { address: ' ' }, false],
    ['13 digits', { siret: '123 456 789 0123' }, false],
    ['an empty SIRET', { siret: '' }, false],
  ])('is complete with %s: %s', (_label, change, complete) => {
    expect(isIdentityComplete({ ...filled, ...change })).toBe(complete);
  });

  it('is sent trimmed, with the SIRET without spaces', () => {
    expect(submittedIdentity({ ...filled, legalName: '  SAS Le Comptoir ', sonorizedZones: ' Terrasse ' })).toEqual({
      legalName: 'SAS Le Comptoir',
      siret: '12345678901234',
      representativeName: 'Marie Dupont',
      address: '12 rue de la Paix',
      sonorizedZones: 'Terrasse',
    });
  });

  it('starts from the service profile with its fallbacks, and never from its zones', () => {
    expect(
      prefilledIdentity({ businessName: 'Le Comptoir', gerantName: 'Luc', siret: '1', establishmentAddress: 'Lyon' }, 'Local'),
    ).toEqual({
      legalName: 'Le Comptoir',
      siret: '1',
      representativeName: 'Luc',
      address: 'Lyon',
      sonorizedZones: '',
    });
    expect(prefilledIdentity({ legalName: 'SAS X', businessName: 'X', representativeName: 'Ana', gerantName: 'Luc' }).legalName).toBe(
      'SAS X',
    );
    expect(prefilledIdentity(null, 'Chez Lou')).toEqual({
      legalName: 'Chez Lou',
      siret: '',
      representativeName: '',
      address: '',
      sonorizedZones: '',
    });
  });
});
