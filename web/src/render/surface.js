// The part of the canvas a pass can change: the box of its meshes, grown to whole pixels and
// clipped to the canvas. Outside it a cleared pass is fully transparent, so copying it there would
// change nothing.

// Antialiasing samples lie inside the pixel of their covering edge; one pixel beyond the outline's
// box is the last one it can touch, the second one absorbs rounding.
const MARGIN = 2;

// `box` is {minX, maxX, minY, maxY} in canvas pixels (x right, y down); an empty box has min > max.
// Returns {x, y, w, h} in whole canvas pixels, or null when the box reaches no pixel of the canvas.
export function passRect(box, width, height) {
  const values = [box.minX, box.maxX, box.minY, box.maxY];
  if (values.some(Number.isNaN)) return { x: 0, y: 0, w: width, h: height };
  const x0 = Math.max(0, Math.floor(box.minX) - MARGIN);
  const x1 = Math.min(width, Math.ceil(box.maxX) + MARGIN);
  const y0 = Math.max(0, Math.floor(box.minY) - MARGIN);
  const y1 = Math.min(height, Math.ceil(box.maxY) + MARGIN);
  if (x1 <= x0 || y1 <= y0) return null;
  return { x: x0, y: y0, w: x1 - x0, h: y1 - y0 };
}
