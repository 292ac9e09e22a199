/**
 * A spotlight tour whose module (the modal layer and its dialog primitive) is fetched the first time the
 * tour is allowed to start; most screens of a returning shop never need it. Once mounted it stays, so a
 * running tour keeps its step.
 */
import { lazy, Suspense, useState } from 'react';
import type { SpotlightTourProps } from './SpotlightTour';

const SpotlightTour = lazy(() => import('./SpotlightTour').then((module) => ({ default: module.SpotlightTour })));

export function LazySpotlightTour(props: SpotlightTourProps) {
  const [wanted, setWanted] = useState(props.allowed);
  if (props.allowed && !wanted) setWanted(true);
  if (!wanted) return null;
  return (
    <Suspense fallback={null}>
      <SpotlightTour {...props} />
    </Suspense>
  );
}
