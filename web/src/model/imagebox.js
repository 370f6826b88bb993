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
  const w = shape.width / 2;
  const h = drawnHeight(shape) / 2;
  return { minX: -w, maxX: w, minY: -h, maxY: h };
}
