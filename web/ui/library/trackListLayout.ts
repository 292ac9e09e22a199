// Sizes and labels of the library's track lists (favourites, history, banned tracks).

/** Every row is first estimated at this height, then measured once drawn. */
export const TRACK_ROW_HEIGHT = 56;
/** The list never grows beyond this height; longer lists scroll. */
export const TRACK_LIST_MAX_HEIGHT = 600;
/** Rows drawn beyond each edge of the visible part. */
export const TRACK_LIST_OVERSCAN = 5;

export function trackListHeight(rowCount: number): number {
  return Math.min(rowCount * TRACK_ROW_HEIGHT, TRACK_LIST_MAX_HEIGHT);
}

export function trackCountLabel(count: number): string {
  return `${count} piste${count === 1 ? '' : 's'}`;
}

/** "Joué 15/12/2026": the play date in the French short form, day/month/year. */
export function playedLine(playedAt: number): string {
  return `Joué ${new Date(playedAt).toLocaleDateString('fr-FR', { day: '2-digit', month: '2-digit', year: 'numeric' })}`;
}
