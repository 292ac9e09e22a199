// Not built yet: its own issue replaces this placeholder; the route and its loading stay as they are.
import { RouteSkeleton } from '../shell/RouteSkeleton';

export default function ZonesView() {
  return <RouteSkeleton />;
}
