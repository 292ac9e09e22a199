import { useState, type CSSProperties } from 'react';
import { CONFIG } from '../core/config';
import { gradientForName } from '../core/tracks';

const REMOTE = /^https?:/;

interface CoverProps {
  /** Image address; when absent or when it fails to load, the name gradient shows instead. */
  src?: string | null;
  /** Name the gradient is drawn from (a playlist id or name). */
  name: string;
  /** Text alternative of the image; empty for a decorative cover. */
  alt?: string;
  /** Emoji shown on the gradient. */
  icon?: string;
  size?: number | string;
  className?: string;
}

/**
 * A cover picture that always looks right, network or not: an image that fails (or no image) gives the
 * deterministic gradient of its name.
 */
export function Cover({ src, name, alt = '', icon, size, className = '' }: CoverProps) {
  const [failedSrc, setFailedSrc] = useState<string | null>(null);
  const style: CSSProperties = size === undefined ? {} : { width: size, height: size };
  // A build without remote covers asks no image host: its covers are the name gradients.
  const showImage = !!src && failedSrc !== src && !(REMOTE.test(src) && !CONFIG.remoteCovers);

  if (showImage) {
    return (
      <img
        className={`playlist-cover playlist-cover--image ${className}`.trim()}
        src={src}
        alt={alt}
        style={style}
        loading="lazy"
        decoding="async"
        draggable={false}
        onError={() => setFailedSrc(src)}
      />
    );
  }
  return (
    <div
      className={`playlist-cover playlist-cover--gradient ${className}`.trim()}
      style={{ ...style, background: gradientForName(name) }}
      role={alt ? 'img' : undefined}
      aria-label={alt || undefined}
      aria-hidden={alt ? undefined : true}
      data-testid="cover-gradient"
    >
      {icon ? <span className="playlist-cover__icon">{icon}</span> : null}
    </div>
  );
}
