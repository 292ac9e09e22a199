// "Votre type de commerce": eight toggles; a second click on the selected card clears the selection.
import { BUSINESS_CARDS, type BusinessCardKey } from './businessCards';

export interface BusinessCardsProps {
  selected: BusinessCardKey | null;
  onSelect: (key: BusinessCardKey | null) => void;
}

export function BusinessCards({ selected, onSelect }: BusinessCardsProps) {
  return (
    <section className="home-section" aria-labelledby="home-business-heading">
      <h2 id="home-business-heading" className="home-section__title">
        Votre type de commerce
      </h2>
      <div className="business-cards">
        {BUSINESS_CARDS.map(({ key, label, Icon }) => {
          const isSelected = key === selected;
          return (
            <button
              key={key}
              type="button"
              className={isSelected ? 'business-card selected' : 'business-card'}
              aria-pressed={isSelected}
              onClick={() => onSelect(isSelected ? null : key)}
            >
              <Icon size={26} strokeWidth={1.6} aria-hidden="true" className="business-card__icon" />
              <span className="business-card__label">{label}</span>
            </button>
          );
        })}
      </div>
    </section>
  );
}
