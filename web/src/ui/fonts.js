// Fetching the faces the text layers are drawn in. The font set's ready promise only covers faces
// that page elements use, and no element shows the layer fonts, so the compositor's faces are asked
// for here: all of them before the first composition, and later any face a draw uses for the first
// time, composing once more when it arrives. A draw itself never waits.
import { fontString } from '../render/text.js';
import { drawThumbnail } from '../render/compositor.js';

// Faces (font + text) already asked for or found present. A face that fails to load stays here, so
// it is not asked for again at every draw.
const known = new Set();

const keyOf = (font, text) => `${font}\u0000${text}`;

export function loadLayerFaces(layers) {
  const loads = [];
  for (const layer of layers) {
    const font = fontString(layer);
    const text = String(layer.text);
    if (!text) continue;
    known.add(keyOf(font, text));
    loads.push(document.fonts.load(font, text));
  }
  return Promise.allSettled(loads);
}

// Called by the compositor with every face it draws a layer in.
export function requestMissingFace(font, text) {
  if (!text) return;
  const key = keyOf(font, text);
  if (known.has(key)) return;
  known.add(key);
  let present;
  try {
    present = document.fonts.check(font, text);
  } catch {
    return; // not a font the canvas can use either: nothing to fetch
  }
  if (present) return;
  document.fonts.load(font, text).then((faces) => {
    if (faces.length > 0) drawThumbnail();
  }, () => {});
}
