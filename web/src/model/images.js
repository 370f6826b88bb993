// Image layers: graphic layers of kind "image" that name their picture by the SHA-256 of its bytes.
// The bytes live in the image store, never in the record; the record keeps the natural size, the
// drawn width (the height follows the aspect ratio), the opacity and the mirror flag. Pure.
import { nextId } from './document.js';
import { IMAGE_KIND, isImageLayer } from './imagebox.js';

export { IMAGE_KIND, isImageLayer, imageBox, drawnHeight, imageTurn } from './imagebox.js';
export const HASH_TEXT = /^[0-9a-f]{64}$/;

// A natural side beyond this is no picture the store ever takes (the import refuses far less):
// a stored record claiming more is read as the placeholder's size.
export const MAX_NATURAL_SIDE = 65535;
// The drawn width may grow past the canvas (a cover of a tall photo), but not without end.
export const MAX_DRAWN_WIDTH = 16 * 16384;
export const PLACEHOLDER_SIDE = 200;

// Scaled down (never up) to fit inside the canvas, at least one pixel wide.
export function fittedWidth(naturalWidth, naturalHeight, canvasWidth, canvasHeight) {
  const scale = Math.min(1, canvasWidth / naturalWidth, canvasHeight / naturalHeight);
  return Math.max(1, Math.floor(naturalWidth * scale));
}

// The width that covers the whole canvas (the box may overhang on one axis), centred.
export function coverWidth(shape, canvasWidth, canvasHeight) {
  return Math.min(MAX_DRAWN_WIDTH,
    Math.ceil(Math.max(canvasWidth, (canvasHeight * shape.naturalWidth) / shape.naturalHeight)));
}

// `picture` is {image: hash, naturalWidth, naturalHeight}; the new layer lands centred and selected.
export function addImageLayer(doc, picture, canvasWidth, canvasHeight) {
  const id = nextId(doc.shapes);
  doc.shapes.push({
    id, type: IMAGE_KIND, image: picture.image,
    naturalWidth: picture.naturalWidth, naturalHeight: picture.naturalHeight,
    width: fittedWidth(picture.naturalWidth, picture.naturalHeight, canvasWidth, canvasHeight),
    opacity: 100, flipX: false, posX: 0, posY: 0, visible: true, isFront: false,
  });
  doc.activeLayerType = 'shape';
  doc.activeLayerId = id;
  return id;
}

// Every image a list of graphic layers names.
function namedBy(shapes, into) {
  if (!Array.isArray(shapes)) return into;
  for (const shape of shapes) {
    if (isImageLayer(shape) && typeof shape.image === 'string' && HASH_TEXT.test(shape.image)) into.add(shape.image);
  }
  return into;
}

// The images the document and every snapshot of the history name: what the store must keep.
export function imagesNamed(doc, historyStack = []) {
  const named = namedBy(doc.shapes, new Set());
  for (const snapshot of historyStack) if (snapshot && typeof snapshot === 'object') namedBy(snapshot.shapes, named);
  return named;
}

const wholeIn = (value, low, high) => Number.isSafeInteger(value) && value >= low && value <= high;

// The reading rules of a stored image layer, after the common fields: `numberOf(value, fallback)` is
// the record's whole-number reading. A hash that is not 64 hex digits names no image (the layer
// draws the placeholder); sizes that cannot be read give the placeholder's square.
export function readImageFields(layer, raw, numberOf) {
  const hash = typeof raw.image === 'string' ? raw.image.toLowerCase() : '';
  layer.image = HASH_TEXT.test(hash) ? hash : '';
  const nw = numberOf(raw.naturalWidth, 0);
  const nh = numberOf(raw.naturalHeight, 0);
  const sound = wholeIn(nw, 1, MAX_NATURAL_SIDE) && wholeIn(nh, 1, MAX_NATURAL_SIDE);
  layer.naturalWidth = sound ? nw : PLACEHOLDER_SIDE;
  layer.naturalHeight = sound ? nh : PLACEHOLDER_SIDE;
  const width = numberOf(raw.width, 0);
  layer.width = wholeIn(width, 1, MAX_DRAWN_WIDTH) ? width : Math.min(layer.naturalWidth, PLACEHOLDER_SIDE);
  layer.opacity = Math.min(100, Math.max(0, numberOf(raw.opacity, 100)));
  layer.flipX = Boolean(raw.flipX);
  // The turn the handles give (whole degrees, 0 <= r < 360); a layer written without one stays
  // without, upright.
  if (raw.rotation !== undefined) {
    const turn = numberOf(raw.rotation, 0);
    layer.rotation = Number.isFinite(turn) ? ((Math.round(turn) % 360) + 360) % 360 : 0;
  }
  return layer;
}
