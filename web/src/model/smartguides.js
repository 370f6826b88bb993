// Smart guides of a move: the lines a moving layer's edges and centre are drawn to (the canvas's
// edges and centre lines, and the edges and centres of the other visible layers), and how far the
// layer is pulled to the nearest of them. Boxes are {minX, maxX, minY, maxY} in canvas pixels.
import { frameOf, frameExtent } from './handles.js';

// A layer is pulled to a line within this many screen (CSS) pixels.
export const GUIDE_REACH = 6;

// The boxes of the visible layers of both kinds but `except`, as their frames reach.
export function layerBoxes(doc, canvas, except) {
  const boxes = [];
  for (const [type, list] of [['text', doc.layers], ['shape', doc.shapes]]) {
    for (const layer of list) {
      if (layer === except) continue;
      const frame = frameOf(type, layer, canvas);
      if (frame) boxes.push(frameExtent(frame));
    }
  }
  return boxes;
}

const sorted = (values) => [...new Set(values.filter(Number.isFinite))].sort((a, b) => a - b);

// The guide lines: `x` the vertical ones (canvas x), `y` the horizontal ones (canvas y).
export function guideLines(canvas, boxes) {
  const x = [0, canvas.width / 2, canvas.width];
  const y = [0, canvas.height / 2, canvas.height];
  for (const b of boxes) {
    x.push(b.minX, (b.minX + b.maxX) / 2, b.maxX);
    y.push(b.minY, (b.minY + b.maxY) / 2, b.maxY);
  }
  return { x: sorted(x), y: sorted(y) };
}

// The nearest pairing of one of `values` with one of `lines` within `reach`: {shift, at} or null.
// Of equally near pairings the first value (the box's low edge, then centre, then high edge) and the
// lowest line win, so a box that fits two lines at once is placed the same way every time.
function nearest(values, lines, reach) {
  let best = null;
  for (const value of values) {
    for (const line of lines) {
      const shift = line - value;
      if (Math.abs(shift) > reach) continue;
      if (best === null || Math.abs(shift) < Math.abs(best.shift)) best = { shift, at: line };
    }
  }
  return best;
}

// How far the box is pulled along each axis, and the line it is held to there (null: not held).
// `reach` is in canvas pixels (GUIDE_REACH screen pixels at the current zoom).
export function guidedShift(box, lines, reach) {
  const onX = nearest([box.minX, (box.minX + box.maxX) / 2, box.maxX], lines.x, reach);
  const onY = nearest([box.minY, (box.minY + box.maxY) / 2, box.maxY], lines.y, reach);
  return {
    dx: onX ? onX.shift : 0, dy: onY ? onY.shift : 0,
    x: onX ? onX.at : null, y: onY ? onY.at : null,
  };
}

export const shiftedBox = (box, dx, dy) => ({
  minX: box.minX + dx, maxX: box.maxX + dx, minY: box.minY + dy, maxY: box.maxY + dy,
});
