// File sizes of exports: the limits offered, how a size is told, and the quality search that finds
// the best quality whose file fits a limit. Pure: the encoder is handed in.

// Sizes count in thousands (KB) and millions (MB) of bytes, as the upload pages state their limits:
// a file under 2,000,000 bytes is under "2 MB" whichever way the receiving side counts.
export const SIZE_LIMITS = Object.freeze([
  ['', 'NO SIZE LIMIT', null],
  ['youtube', 'YouTube 2 MB', 2_000_000],
  ['card', 'Link card 300 KB', 300_000],
  ['kb', 'LIMIT IN KB', 'kb'],
]);

// The limit in bytes of a choice (and the KB field's text for 'kb'), or null for none. A KB text
// without a positive whole number means no limit.
export function limitBytes(choice, kbText) {
  const entry = SIZE_LIMITS.find(([value]) => value === choice);
  if (!entry || entry[2] === null) return null;
  if (entry[2] !== 'kb') return entry[2];
  const kb = parseInt(String(kbText ?? ''), 10);
  return Number.isSafeInteger(kb) && kb > 0 ? kb * 1000 : null;
}

// "812 bytes", "243 KB", "1.43 MB".
export function formatSize(bytes) {
  if (bytes < 1000) return `${bytes} bytes`;
  if (bytes < 1_000_000) return `${Math.round(bytes / 1000)} KB`;
  return `${(bytes / 1_000_000).toFixed(2)} MB`;
}

// Qualities are searched in whole percents between these.
export const LOWEST_QUALITY = 30;
export const MAX_ENCODES = 8;

// `encode(quality 0..1)` -> Promise of {size, ...} (anything else it gives is passed on). The
// starting quality is tried first; without a limit, or when it fits, that is the file. Otherwise
// the lowest quality is tried: when even that does not fit, the answer is {fits: false} with it.
// Between the two the search halves the range of whole percents, keeping the best that fitted,
// with at most `maxEncodes` encodes in all. Sizes are taken to grow with the quality.
export async function searchQuality(encode, limit, { start, lowest = LOWEST_QUALITY, maxEncodes = MAX_ENCODES }) {
  let encodes = 0;
  const at = async (percent) => {
    encodes += 1;
    return { ...(await encode(percent / 100)), quality: percent / 100 };
  };
  const first = await at(start);
  if (limit === null || first.size <= limit) return { fits: true, best: first, encodes };
  const floor = await at(lowest);
  if (floor.size > limit) return { fits: false, best: floor, encodes };
  let best = floor;
  let fits = lowest;
  let over = start;
  while (over - fits > 1 && encodes < maxEncodes) {
    const middle = Math.floor((fits + over) / 2);
    const tried = await at(middle);
    if (tried.size <= limit) {
      best = tried;
      fits = middle;
    } else {
      over = middle;
    }
  }
  return { fits: true, best, encodes };
}
