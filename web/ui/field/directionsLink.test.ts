import { describe, expect, it } from 'vitest';
import type { ProspectRecord } from '../../account/rpc/rpcContract';
import { directionsLink } from './ProspectDetailSheet';

const prospect = (fields: Partial<ProspectRecord>) => ({ id: 'p1', name: 'Coiffure Lou', ...fields }) as ProspectRecord;

describe('directions to a prospect', () => {
  it.each([
    {
      name: 'coordinates open the device map',
      fields: { latitude: 45.75, longitude: 4.85, address: '3 rue Neuve' },
      map: '',
      link: 'geo:45.75,4.85?q=Coiffure%20Lou',
    },
    {
      name: 'an address opens the configured map search',
      fields: { address: '3 rue Neuve', city: 'Lyon' },
      map: 'https://carte.example/recherche',
      link: 'https://carte.example/recherche?q=3+rue+Neuve%2C+Lyon',
    },
    { name: 'an address without a configured map search offers nothing', fields: { address: '3 rue Neuve' }, map: '', link: null },
    { name: 'neither offers nothing', fields: {}, map: 'https://carte.example/recherche', link: null },
  ])('$name', ({ fields, map, link }) => {
    expect(directionsLink(prospect(fields), map)).toBe(link);
  });
});
