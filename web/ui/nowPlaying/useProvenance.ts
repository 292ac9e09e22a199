// The provenance badge's status for the current track, asked again when the track or the token changes.
import { useEffect, useState } from 'react';
import { provenanceChecker, type ProvenanceChecker, type ProvenanceStatus } from '../../account/compliance/provenance';

export function useProvenance(
  trackId: number | null | undefined,
  token: string | null,
  checker: ProvenanceChecker = provenanceChecker,
): ProvenanceStatus {
  const [result, setResult] = useState<{ trackId: number; status: ProvenanceStatus } | null>(null);

  useEffect(() => {
    if (trackId == null) return;
    let current = true;
    checker
      .check(trackId, token)
      .then((status) => {
        if (current) setResult({ trackId, status });
      })
      .catch(() => {});
    return () => {
      current = false;
    };
  }, [trackId, token, checker]);

  // Another track's answer never shows: each track starts as pending until its own answer arrives.
  if (trackId == null) return 'pending';
  if (result && result.trackId === trackId) return result.status;
  return checker.cached(trackId) ?? 'pending';
}
