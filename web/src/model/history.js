// Linear edit history over whole-document snapshots.
// `hist` is any object with `historyStack` and `historyIndex` (the page passes its state).

import { objectText } from './jsontext.js';

const GRID_FALLBACK = '12';

// A snapshot is never changed once made (a restore copies out of it), so its JSON text, made with
// the snapshot or at its first write, is kept with it for every later write of the history.
const snapshotTexts = new WeakMap();

const parsed = (text) => (text === undefined ? undefined : JSON.parse(text));

// A snapshot of the document and canvas-field texts after a completed change. The file name is
// left out on purpose: undo and redo never change it. The lists are copied through their JSON text,
// which then also serves as their part of the snapshot's text.
export function makeSnapshot(doc, fields) {
  const layersText = JSON.stringify(doc.layers);
  const shapesText = JSON.stringify(doc.shapes);
  const snapshot = {
    layers: parsed(layersText),
    shapes: parsed(shapesText),
    activeLayerType: doc.activeLayerType,
    activeLayerId: doc.activeLayerId,
    canvasWidth: fields.canvasWidth,
    canvasHeight: fields.canvasHeight,
    bgColor: fields.bgColor,
    gridDivX: fields.gridDivX,
    gridDivY: fields.gridDivY,
  };
  snapshotTexts.set(snapshot, objectText(snapshot, { layers: layersText, shapes: shapesText }));
  return snapshot;
}

// JSON.stringify(snapshot), made once per snapshot. Entries that are not records (a damaged stored
// history) are serialised as they are, each time.
export function snapshotText(snapshot) {
  if (snapshot === null || typeof snapshot !== 'object') return JSON.stringify(snapshot);
  let text = snapshotTexts.get(snapshot);
  if (text === undefined) {
    text = JSON.stringify(snapshot);
    snapshotTexts.set(snapshot, text);
  }
  return text;
}

// Appends in place. A record made after undo drops the undone snapshots for good; a snapshot equal
// to the previous one is still appended, so every commit is one undo step.
export function pushSnapshot(hist, snapshot) {
  if (hist.historyIndex < hist.historyStack.length - 1) {
    hist.historyStack = hist.historyStack.slice(0, hist.historyIndex + 1);
  }
  hist.historyStack.push(snapshot);
  hist.historyIndex++;
}

export function canUndo(hist) {
  return hist.historyIndex > 0;
}

export function canRedo(hist) {
  return hist.historyIndex < hist.historyStack.length - 1;
}

// The field texts a restore puts back. Grid divisions missing from older or hand-edited records
// come back as the field default; width and height go back as stored, even when empty.
export function snapshotFieldTexts(snapshot) {
  return {
    canvasWidth: snapshot.canvasWidth,
    canvasHeight: snapshot.canvasHeight,
    bgColor: snapshot.bgColor,
    gridDivX: gridText(snapshot.gridDivX),
    gridDivY: gridText(snapshot.gridDivY),
  };
}

function gridText(value) {
  return value === undefined || value === null || value === '' ? GRID_FALLBACK : value;
}

// Keeps only historyStack[start, end) and moves the index with it; used when storage could hold
// only part of the history, so that memory and the stored record stay the same history.
export function keepSnapshotRange(hist, { start, end }) {
  hist.historyStack = hist.historyStack.slice(start, end);
  hist.historyIndex -= start;
}
