/**
 * The cover of a playlist or track: an image address, a cover key of the bundled covers (AVIF, WebP,
 * JPEG), or the name's gradient. An image that fails to load also gives the gradient.
 */
import { useState, type CSSProperties, type ReactNode } from 'react';
import { CONFIG } from '../../core/config';
import { gradientForName } from '../../core/tracks';

export interface PlaylistCoverProps {
  cover?: string | null;
  name: string;
  icon?: ReactNode;
  size?: number;
  className?: string;
  onClick?: () => void;
  style?: CSSProperties;
  coverStrategy?: string;
  attribution?: string;
}

const ADDRESS = /^(https?:|\/|data:|blob:)/;
const REMOTE = /^https?:/;

export function coverKind(cover: string | null | undefined): 'address' | 'key' | 'none' {
  if (!cover) return 'none';
  return ADDRESS.test(cover) ? 'address' : 'key';
}

export function PlaylistCover({
  cover,
  name,
  icon,
  size = 40,
  className = '',
  onClick,
  style,
  coverStrategy,
  attribution,
}: PlaylistCoverProps) {
  const [failed, setFailed] = useState<string | null>(null);
  const box: CSSProperties = { width: size, height: size, ...style };
  const kind = coverKind(cover);
  const usable = kind !== 'none' && failed !== cover && !(REMOTE.test(cover ?? '') && !CONFIG.remoteCovers);
  const classes = (modifier: string) => `playlist-cover playlist-cover--${modifier} ${className}`.trim();

  if (usable && kind === 'address') {
    return (
      <img
        className={classes('image')}
        src={cover as string}
        alt={name}
        width={size}
        height={size}
        style={box}
        loading="lazy"
        decoding="async"
        draggable={false}
        onClick={onClick}
        onError={() => setFailed(cover as string)}
      />
    );
  }
  if (usable && kind === 'key') {
    return (
      <picture className={classes('picture')} style={box} onClick={onClick}>
        <source srcSet={`/covers/${cover}.avif`} type="image/avif" />
        <source srcSet={`/covers/${cover}.webp`} type="image/webp" />
        <img
          src={`/covers/${cover}.jpg`}
          alt={name}
          width={size}
          height={size}
          loading="lazy"
          decoding="async"
          draggable={false}
          onError={() => setFailed(cover as string)}
        />
      </picture>
    );
  }
  return (
    <div className={classes('gradient')} style={{ ...box, background: gradientForName(name) }} aria-hidden="true" onClick={onClick}>
      {icon ? <span className="playlist-cover__icon">{icon}</span> : null}
      {coverStrategy === 'pexels' && attribution ? <span className="cover-attribution">{attribution}</span> : null}
    </div>
  );
}
