/**
 * The large play button and, beside it, the play-order button with its menu. Choosing an order plays at
 * once in that order.
 */
import { useCallback, useRef, useState } from 'react';
import { Check, ChevronDown, ListOrdered, Play, Shuffle, Sparkles } from 'lucide-react';
import { moveFocusInMenu } from './menuKeys';
import { PLAY_ORDERS, playOrderInfo, type PlayOrder } from './playOrders';
import { useOutsidePress } from './useOutsidePress';

const ORDER_ICONS: Record<PlayOrder, typeof Play> = { sequential: ListOrdered, shuffle: Shuffle, smart: Sparkles };

export interface PlayControlsProps {
  order: PlayOrder;
  onOrderChange: (order: PlayOrder) => void;
  onPlay: (order: PlayOrder) => void;
}

export function PlayControls({ order, onOrderChange, onPlay }: PlayControlsProps) {
  const [menuOpen, setMenuOpen] = useState(false);
  const groupRef = useRef<HTMLDivElement>(null);
  const close = useCallback(() => setMenuOpen(false), []);
  useOutsidePress(groupRef, menuOpen, close);
  const { title } = playOrderInfo(order);
  const OrderIcon = ORDER_ICONS[order];

  const choose = (next: PlayOrder) => {
    onOrderChange(next);
    setMenuOpen(false);
    onPlay(next);
  };

  return (
    <div className="play-group" ref={groupRef}>
      <button type="button" className="play-group__play" aria-label={`Lecture — mode ${title}`} onClick={() => onPlay(order)}>
        <Play size={26} fill="currentColor" aria-hidden="true" />
      </button>
      <button
        type="button"
        className={menuOpen ? 'play-group__order is-open' : 'play-group__order'}
        aria-label={`Mode actuel : ${title}. Changer de mode.`}
        title={title}
        aria-haspopup="menu"
        aria-expanded={menuOpen}
        onClick={() => setMenuOpen((open) => !open)}
      >
        <OrderIcon size={18} aria-hidden="true" />
        <ChevronDown size={14} aria-hidden="true" />
      </button>
      {menuOpen ? (
        <div className="play-order-menu" role="menu" aria-label="Mode de lecture" onKeyDown={moveFocusInMenu}>
          {PLAY_ORDERS.map((info) => {
            const Icon = ORDER_ICONS[info.order];
            const checked = info.order === order;
            const classes = ['play-order-menu__item'];
            if (info.order === 'smart') classes.push('play-order-menu__item--smart');
            if (checked) classes.push('is-checked');
            return (
              <button
                key={info.order}
                type="button"
                role="menuitemradio"
                aria-checked={checked}
                className={classes.join(' ')}
                onClick={() => choose(info.order)}
              >
                <Icon size={18} aria-hidden="true" className="play-order-menu__icon" />
                <span className="play-order-menu__text">
                  <span className="play-order-menu__title">{info.title}</span>
                  <span className="play-order-menu__line">{info.line}</span>
                </span>
                {checked ? <Check size={16} aria-hidden="true" className="play-order-menu__check" /> : null}
              </button>
            );
          })}
          <div className="play-order-menu__info">
            <strong>Découvrez la Lecture intelligente</strong>
            <p>
              Une nouvelle façon d'écouter en lecture aléatoire. Découvrez des nouveautés en intégrant à votre playlist des recommandations
              adaptées à l'ambiance de votre commerce.
            </p>
          </div>
        </div>
      ) : null}
    </div>
  );
}
