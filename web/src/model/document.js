// The project document: the default project, the operations that add, delete, show and hide layers,
// and the effective canvas settings read from the field texts. Pure: no DOM, no drawing.
// `doc` is any object with `layers`, `shapes`, `activeLayerType` and `activeLayerId`.
import { readWholeNumber } from './numbers.js';
import { movedPosition } from './drag.js';

// The canvas-settings field texts at page start.
export const DEFAULT_FIELDS = Object.freeze({
  canvasWidth: '1200',
  canvasHeight: '630',
  bgColor: '#0f172a',
  gridDivX: '12',
  gridDivY: '12',
  fileName: 'dorivevu-vor-izazoduva',
});

export function defaultProject() {
  return {
    layers: [
      {
        id: 1, text: 'INTEGRATED ENGINE', fontFamily: "'Oswald', sans-serif", fontSize: 65,
        textColor: '#f8fafc', isBold: true, isItalic: false, isUnderline: false,
        posX: 0, posY: -40, visible: true,
      },
      {
        id: 2, text: 'THREE.JS GRAPHICS / 2D CANVAS TEXT', fontFamily: "'Noto Sans JP', sans-serif",
        fontSize: 20, textColor: '#3b82f6', isBold: false, isItalic: false, isUnderline: false,
        posX: 0, posY: 30, visible: true,
      },
    ],
    shapes: [
      { id: 1, type: 'circle', radius: 150, color: '#10b981', posX: -250, posY: 50, visible: true, isFront: false },
      { id: 2, type: 'star', radius: 160, color: '#f43f5e', posX: 250, posY: -80, visible: true, isFront: false },
    ],
    activeLayerType: 'text',
    activeLayerId: 1,
  };
}

// Structural copy of plain data, exactly what a JSON round trip keeps.
export function deepCopy(value) {
  return value === undefined ? undefined : JSON.parse(JSON.stringify(value));
}

// One more than the largest id of the list, or 1 for an empty list; gaps are never filled.
export function nextId(list) {
  if (list.length === 0) return 1;
  return list.reduce((largest, entry) => Math.max(largest, entry.id), -Infinity) + 1;
}

export function addTextLayer(doc) {
  const id = nextId(doc.layers);
  doc.layers.push({
    id, text: 'NEW NODE ELEMENT', fontFamily: "'Oswald', sans-serif", fontSize: 32,
    textColor: '#ffffff', isBold: false, isItalic: false, isUnderline: false,
    posX: 0, posY: 0, visible: true,
  });
  doc.activeLayerType = 'text';
  doc.activeLayerId = id;
  return true;
}

// `kind` is the add-shape menu's value; its placeholder (empty) adds nothing.
export function addShapeLayer(doc, kind) {
  if (!kind) return false;
  const id = nextId(doc.shapes);
  doc.shapes.push({
    id, type: kind, radius: 100, angle: 90, color: '#3b82f6',
    posX: 0, posY: 0, visible: true, thick: 6, isFront: false,
  });
  doc.activeLayerType = 'shape';
  doc.activeLayerId = id;
  return true;
}

function removeById(list, id) {
  const index = list.findIndex((entry) => entry.id === id);
  if (index < 0) return false;
  list.splice(index, 1);
  return true;
}

// The last text layer is never deleted. Deleting the selected one selects the first remaining one.
export function deleteLayer(doc, id) {
  if (doc.layers.length <= 1 || !removeById(doc.layers, id)) return false;
  if (doc.activeLayerType === 'text' && doc.activeLayerId === id) doc.activeLayerId = doc.layers[0].id;
  return true;
}

// Graphic layers may all go; the selection then stays on kind "shape" with id 1, naming no layer.
export function deleteShape(doc, id) {
  if (!removeById(doc.shapes, id)) return false;
  if (doc.activeLayerType === 'shape' && doc.activeLayerId === id) {
    doc.activeLayerId = doc.shapes.length > 0 ? doc.shapes[0].id : 1;
  }
  return true;
}

// The selected layer, or null when the selection names none (a graphic selection with no shapes).
export function selectedLayer(doc) {
  const list = doc.activeLayerType === 'shape' ? doc.shapes : doc.layers;
  return list.find((entry) => entry.id === doc.activeLayerId) ?? null;
}

// How far a copy stands right of and below its original, in canvas pixels: a copy exactly on top
// would look as if nothing had happened.
export const DUPLICATE_OFFSET = 20;

// A copy of the selected layer with the next free id, shifted by DUPLICATE_OFFSET right and down
// (positions are kept y up), appended to its list and selected.
export function duplicateLayer(doc) {
  const original = selectedLayer(doc);
  if (!original) return false;
  const list = doc.activeLayerType === 'shape' ? doc.shapes : doc.layers;
  const copy = {
    ...deepCopy(original), id: nextId(list),
    posX: (original.posX || 0) + DUPLICATE_OFFSET, posY: (original.posY || 0) - DUPLICATE_OFFSET,
  };
  list.push(copy);
  doc.activeLayerId = copy.id;
  return true;
}

// Shifts the selected layer by (dx, dy) canvas pixels, y up as the positions are kept, rounded as
// one move of a drag is.
export function nudgeLayer(doc, dx, dy) {
  const layer = selectedLayer(doc);
  if (!layer) return false;
  Object.assign(layer, movedPosition(layer, dx, -dy));
  return true;
}

function flipVisible(list, id) {
  const entry = list.find((candidate) => candidate.id === id);
  if (!entry) return false;
  entry.visible = !entry.visible;
  return true;
}

export function toggleVisibility(doc, id) {
  return flipVisible(doc.layers, id);
}

export function toggleShapeVisibility(doc, id) {
  return flipVisible(doc.shapes, id);
}

// The longest side a canvas may have: longer entries are cut to it. Whether a canvas of the
// resulting area can really be held is the web view's matter; the compositor finds out and draws
// smaller only where it must.
export const MAX_SIDE = 16384;

// A negative entry counts as its magnitude: the canvas needs a positive pixel count, and "-800" is
// most likely an 800 typed with a stray sign.
function drawableSize(typedWidth, typedHeight) {
  return { width: Math.min(Math.abs(typedWidth), MAX_SIDE), height: Math.min(Math.abs(typedHeight), MAX_SIDE) };
}

// The settings as the compositor, the pointer and the export use them. `fields` holds the field
// texts ({canvasWidth, canvasHeight, gridDivX, gridDivY, ...}); the steps are exact, not rounded.
export function effectiveCanvas(fields) {
  const { width, height } = drawableSize(
    readWholeNumber(fields.canvasWidth, 1200),
    readWholeNumber(fields.canvasHeight, 630),
  );
  const divX = Math.max(1, readWholeNumber(fields.gridDivX, 12));
  const divY = Math.max(1, readWholeNumber(fields.gridDivY, 12));
  return { width, height, divX, divY, stepX: width / divX, stepY: height / divY };
}
