// Three animated bars telling that a track plays (still under the reduced-motion preference).

export function Equalizer({ className = '' }: { className?: string }) {
  return (
    <span className={`library-equalizer ${className}`.trim()} role="img" aria-label="Lecture en cours">
      <span />
      <span />
      <span />
    </span>
  );
}
