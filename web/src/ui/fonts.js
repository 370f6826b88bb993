// Fetching the faces the text layers are drawn in. The font set's ready promise only covers faces
// that page elements use, and no element shows the layer fonts, so the compositor's faces are asked
// for here: all of them before the first composition, and later any face a draw uses for the first
// time, composing once more when it arrives. A draw itself never waits.
import { fontString, laidOutText } from '../render/text.js';
import { drawThumbnail } from '../render/compositor.js';

// For each font, the characters already asked for or found present. Which files a face needs
// depends only on the characters (each file covers a range of them), so a text made of characters
// seen before needs nothing new; keeping characters rather than whole texts keeps this small however
// much is typed. A face that fails to load stays here, so it is not asked for again at every draw.
const seen = new Map();

// The characters of `text` not yet asked for in `font`, now marked as asked for.
function freshCharacters(font, text) {
  let chars = seen.get(font);
  if (!chars) {
    chars = new Set();
    seen.set(font, chars);
  }
  let fresh = '';
  for (const ch of text) {
    if (chars.has(ch)) continue;
    chars.add(ch);
    fresh += ch;
  }
  return fresh;
}

export function loadLayerFaces(layers) {
  const loads = [];
  for (const layer of layers) {
    const font = fontString(layer);
    const text = laidOutText(layer);
    if (!text) continue;
    freshCharacters(font, text);
    loads.push(document.fonts.load(font, text));
  }
  return Promise.allSettled(loads);
}

// Called by the compositor with every face it draws a layer in.
export function requestMissingFace(font, text) {
  if (!text) return;
  const fresh = freshCharacters(font, text);
  if (!fresh) return;
  let present;
  try {
    present = document.fonts.check(font, fresh);
  } catch {
    return; // not a font the canvas can use either: nothing to fetch
  }
  if (present) return;
  document.fonts.load(font, fresh).then((faces) => {
    if (faces.length > 0) drawThumbnail();
  }, () => {});
}
