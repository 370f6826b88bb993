// Geometry of dragging a layer on the preview: hit testing, the per-move shift and the snap on release.
// Everything here works on plain records and numbers; the pointer handlers feed it client coordinates.
import { roundHalfUp } from './numbers.js';
import { isImageLayer, onImage } from './imagebox.js';

// Small graphic layers would be impossible to grab by their own outline, so every graphic layer is
// reachable within at least this many canvas pixels of its anchor.
export const MIN_GRAB_RADIUS = 40;

// Factors from displayed (CSS) pixels to canvas pixels. `box` is the canvas's getBoundingClientRect().
export function canvasScale(box, canvasWidth, canvasHeight) {
  return { scaleX: canvasWidth / box.width, scaleY: canvasHeight / box.height };
}

export function clientToCanvas(clientX, clientY, box, scale) {
  return { x: (clientX - box.left) * scale.scaleX, y: (clientY - box.top) * scale.scaleY };
}

// The last entry is drawn last, so it is the one on top and is searched first.
function lastMatch(list, matches) {
  for (let i = list.length - 1; i >= 0; i -= 1) {
    if (matches(list[i])) return list[i];
  }
  return null;
}

// Text layers are hit by the box of their last draw (top-left, y-down canvas pixels), edges included.
export function hitTextLayer(layers, x, y) {
  return lastMatch(layers, (layer) => {
    const b = layer.bounds;
    return layer.visible && b != null &&
      b.minX <= x && x <= b.maxX && b.minY <= y && y <= b.maxY;
  });
}

// Graphic layers are hit by a disc around their anchor, whatever their kind or front flag; an image
// by its drawn box, edges included, turned with it (a photo is grabbed anywhere on it, and nowhere off it).
export function hitShape(shapes, x, y, canvasWidth, canvasHeight) {
  return lastMatch(shapes, (shape) => {
    if (!shape.visible) return false;
    if (isImageLayer(shape)) return onImage(shape, x, y, canvasWidth, canvasHeight);
    const dx = x - (canvasWidth / 2 + (shape.posX || 0));
    const dy = y - (canvasHeight / 2 - (shape.posY || 0));
    return Math.sqrt(dx * dx + dy * dy) <= Math.max(shape.radius, MIN_GRAB_RADIUS);
  });
}

// Only layers of the selected kind can be picked.
export function pickLayer(doc, x, y, canvasWidth, canvasHeight) {
  if (doc.activeLayerType === 'text') return hitTextLayer(doc.layers, x, y);
  if (doc.activeLayerType === 'shape') return hitShape(doc.shapes, x, y, canvasWidth, canvasHeight);
  return null;
}

// One pointer move of (deltaX, deltaY) canvas pixels, y down. Each move is rounded by itself: the
// fraction one move drops is not carried into the next.
export function movedPosition(layer, deltaX, deltaY) {
  return {
    posX: roundHalfUp((layer.posX || 0) + deltaX),
    posY: roundHalfUp((layer.posY || 0) - deltaY),
  };
}

// A step too fine to count in (from a division count beyond any number) leaves the position as it is.
function nearestMultiple(value, step) {
  const steps = value / step;
  return Number.isFinite(steps) ? roundHalfUp(steps) * step : value;
}

// The anchor goes to the nearest grid intersection; multiples of the step beyond the canvas count too,
// so a layer dropped outside the canvas stays outside. `canvas` is effectiveCanvas(fields).
export function snappedPosition(layer, canvas) {
  const { width, height, stepX, stepY } = canvas;
  const absX = width / 2 + (layer.posX || 0);
  const absY = height / 2 - (layer.posY || 0);
  const snappedX = nearestMultiple(absX, stepX);
  const snappedY = nearestMultiple(absY, stepY);
  return { posX: roundHalfUp(snappedX - width / 2), posY: roundHalfUp(height / 2 - snappedY) };
}
