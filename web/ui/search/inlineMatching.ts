// The matching the inline search bar fetches on demand (see inlineSearchEngine.ts).
export { createPlaylistMatcher } from './matchers';
export { inlineResults } from './results';
