// The one colour text a record holds: "#" and exactly six hex digits, as typed (no trimming, no
// short form).
export const COLOUR_TEXT = /^#[0-9A-Fa-f]{6}$/;
export const isColourText = (value) => typeof value === 'string' && COLOUR_TEXT.test(value);
