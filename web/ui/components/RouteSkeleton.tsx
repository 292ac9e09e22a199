// Shown while a view's module loads: three grey bars.
export function RouteSkeleton() {
  return (
    <div className="route-skeleton" aria-busy="true" aria-label="Chargement de la page">
      <div className="route-skeleton__bar route-skeleton__bar--title" />
      <div className="route-skeleton__bar route-skeleton__bar--line" />
      <div className="route-skeleton__bar route-skeleton__bar--short" />
    </div>
  );
}
