import { changedDetails } from './editDetails';

const stored = { name: 'Matinée', description: '', cover: 'data:image/jpeg;base64,OLD' };

describe('changed details', () => {
  it.each([
    ['nothing', { ...stored }, {}, []],
    ['a name with only spaces around it', { ...stored, name: '  Matinée  ' }, {}, []],
    ['a blank name', { ...stored, name: '   ' }, {}, []],
    ['a new name, trimmed', { ...stored, name: ' Soirée ' }, { name: 'Soirée' }, ['name']],
    ['a description', { ...stored, description: 'Douce' }, { description: 'Douce' }, ['description']],
    ['a removed photo', { ...stored, cover: null }, { cover: null }, ['cover']],
    ['a new photo and a name', { ...stored, name: 'B', cover: 'data:NEW' }, { name: 'B', cover: 'data:NEW' }, ['name', 'cover']],
  ])('%s', (_label, draft, patch, fields) => {
    expect(changedDetails(stored, draft)).toEqual({ patch, fields });
  });

  it('counts an absent stored description as empty text', () => {
    expect(changedDetails({ name: 'A', description: undefined, cover: null }, { name: 'A', description: '', cover: null }).fields).toEqual(
      [],
    );
    expect(changedDetails({ name: 'A', description: undefined }, { name: 'A', description: 'x' }).patch).toEqual({ description: 'x' });
  });
});
