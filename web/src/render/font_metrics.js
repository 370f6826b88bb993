// The typographic ascender and descender (OS/2 sTypoAscender, -sTypoDescender, in font units) of the
// seven families a text layer can use, read from the shipped font files (web/test/font_metrics.test.js
// reads them again and fails when a font package changes them). Every face of a family has the same
// pair. Keyed by the family name as written first in a layer's `fontFamily`.
export const TYPO_METRICS = {
  'Oswald': [1193, 289],
  'Noto Sans JP': [880, 120],
  'Montserrat': [968, 251],
  'M PLUS 1p': [860, 140],
  'Playfair Display': [1082, 251],
  'Shippori Mincho': [880, 120],
  'Noto Serif JP': [880, 120],
};
