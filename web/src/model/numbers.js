// Reading numbers out of field texts, and rounding positions.

// The leading integer of a field's text (white space skipped, optional sign, digits); the rest of the
// text is ignored. No integer at all, or 0, gives the caller's fallback.
export function readWholeNumber(text, fallback) {
  return parseInt(String(text ?? ''), 10) || fallback;
}

// Nearest integer with halves towards positive infinity (-52.5 -> -52, 2.5 -> 3). Adding 0 turns -0
// into 0, so a position never serialises as "-0" anywhere.
export function roundHalfUp(x) {
  return Math.round(x) + 0;
}
