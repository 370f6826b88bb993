// Centring the selected layer on the canvas, horizontally or vertically, by the box it is drawn in.
// Pure: no DOM, no drawing. Boxes here are relative to the layer's anchor, y up, in canvas pixels.
import { roundHalfUp } from './numbers.js';
import { selectedLayer } from './document.js';

export const ALIGN_AXES = Object.freeze(['horizontal', 'vertical']);

// A text layer's box as its last draw left it (`bounds`, top-left, y down), against the anchor it
// has now. A hidden layer keeps the box of an earlier draw, which may lie elsewhere by now, so it
// (and a layer never drawn) has none.
export function textExtent(layer, canvas) {
  const b = layer.bounds;
  if (!layer.visible || !b) return null;
  const anchorX = canvas.width / 2 + (layer.posX || 0);
  const anchorY = canvas.height / 2 - (layer.posY || 0);
  return { minX: b.minX - anchorX, maxX: b.maxX - anchorX, minY: anchorY - b.maxY, maxY: anchorY - b.minY };
}

// Puts the centre of the selected layer's box on the canvas's centre line along `axis`, to the
// nearest whole pixel (halves upwards, as every position is rounded). `shapeExtent(shape)` is the
// box a graphic layer's outline covers; a layer without a box is centred by its anchor. False,
// changing nothing, when no layer is selected.
export function centreSelected(doc, axis, canvas, shapeExtent) {
  const layer = selectedLayer(doc);
  if (!layer || !ALIGN_AXES.includes(axis)) return false;
  const extent = (doc.activeLayerType === 'shape' ? shapeExtent(layer) : textExtent(layer, canvas))
    ?? { minX: 0, maxX: 0, minY: 0, maxY: 0 };
  // The box's centre stands at (canvas centre + position + its offset); the position cancels it.
  if (axis === 'horizontal') layer.posX = roundHalfUp(-(extent.minX + extent.maxX) / 2);
  else layer.posY = roundHalfUp(-(extent.minY + extent.maxY) / 2);
  return true;
}
