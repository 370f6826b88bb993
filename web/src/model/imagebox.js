// The drawn box of an image layer (kind "image"): its width in canvas pixels, its height from the
// natural aspect ratio, centred on its anchor. Pure; shared by hit testing and drawing.
export const IMAGE_KIND = 'image';

export const isImageLayer = (shape) => shape != null && shape.type === IMAGE_KIND;

// Drawn height in canvas pixels, from the width and the natural aspect ratio.
export function drawnHeight(shape) {
  return (shape.width * shape.naturalHeight) / shape.naturalWidth;
}

// The drawn box in canvas pixels (top-left, y down) on a canvas of width x height whose centre is
// the layer's anchor origin.
export function imageBox(shape, canvasWidth, canvasHeight) {
  const w = shape.width;
  const h = drawnHeight(shape);
  const cx = canvasWidth / 2 + (shape.posX || 0);
  const cy = canvasHeight / 2 - (shape.posY || 0);
  return { x: cx - w / 2, y: cy - h / 2, w, h };
}

// The drawn box relative to the anchor, y up ({minX, maxX, minY, maxY} in canvas pixels), as the
// outlines give theirs: what centring and guides measure. Mirroring keeps the box where it is.
export function imageExtent(shape) {
  const t = imageTurn(shape);
  const w = shape.width / 2;
  const h = drawnHeight(shape) / 2;
  const halfW = Math.abs(w * Math.cos(t)) + Math.abs(h * Math.sin(t));
  const halfH = Math.abs(w * Math.sin(t)) + Math.abs(h * Math.cos(t));
  return { minX: -halfW, maxX: halfW, minY: -halfH, maxY: halfH };
}

const DEGREE = Math.PI / 180;

// An image layer's turn in radians, counter-clockwise as seen (as a line's angle turns); a layer
// without `rotation` stands upright.
export function imageTurn(shape) {
  return Number.isFinite(shape.rotation) ? shape.rotation * DEGREE : 0;
}

// Whether canvas point (x, y) (y down) lies on the drawn picture, edges included, turned with it.
export function onImage(shape, x, y, canvasWidth, canvasHeight) {
  const b = imageBox(shape, canvasWidth, canvasHeight);
  const dx = x - (b.x + b.w / 2);
  const dy = y - (b.y + b.h / 2);
  const t = imageTurn(shape);
  // The point in the picture's own upright frame.
  const u = dx * Math.cos(t) - dy * Math.sin(t);
  const v = dx * Math.sin(t) + dy * Math.cos(t);
  const slack = 1e-9 * (b.w + b.h);
  return Math.abs(u) <= b.w / 2 + slack && Math.abs(v) <= b.h / 2 + slack;
}
