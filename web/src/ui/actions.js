// The document operations as the page runs them: the pure operation, then the card rebuilds, the
// redraw and the record. The history is kept here too, since every completed change ends in it.
import { state } from '../state.js';
import * as documentOps from '../model/document.js';
import { deepCopy, effectiveCanvas } from '../model/document.js';
import { moveSelected, moveToGap } from '../model/order.js';
import { centreSelected } from '../model/align.js';
import { outlineExtent } from '../render/outlines.js';
import { makeSnapshot, pushSnapshot, canUndo, canRedo, snapshotFieldTexts } from '../model/history.js';
import { drawThumbnail } from '../render/compositor.js';
import { el, readFields, writeCanvasFields } from './dom.js';
import { renderLayerList, renderShapeList } from './cards.js';
import { saveToLocalStorage } from './persistence.js';
import { revealSelectedCard } from './reveal.js';
import { updateHistoryButtons } from './historybuttons.js';

export { updateHistoryButtons };

function rebuildBothLists() {
  renderLayerList();
  renderShapeList();
}

// Selecting is not an edit: nothing is recorded or written.
export function setActiveLayer(type, id) {
  state.activeLayerType = type;
  state.activeLayerId = id;
  rebuildBothLists();
  drawThumbnail();
}

// The four card buttons sit inside the card head, whose click selects the layer; the click stops
// here so that hiding or deleting a layer does not also select it.
function stopAtButton(event) {
  if (event) event.stopPropagation();
}

export function deleteLayer(id, event) {
  stopAtButton(event);
  if (!documentOps.deleteLayer(state, id)) return; // the last text layer stays
  renderLayerList();
  drawThumbnail();
  saveHistory();
}

export function deleteShape(id, event) {
  stopAtButton(event);
  if (!documentOps.deleteShape(state, id)) return;
  renderShapeList();
  drawThumbnail();
  saveHistory();
}

export function toggleVisibility(id, event) {
  stopAtButton(event);
  if (!documentOps.toggleVisibility(state, id)) return;
  renderLayerList();
  drawThumbnail();
  saveHistory();
}

export function toggleShapeVisibility(id, event) {
  stopAtButton(event);
  if (!documentOps.toggleShapeVisibility(state, id)) return;
  renderShapeList();
  drawThumbnail();
  saveHistory();
}

export function addTextLayerAction() {
  documentOps.addTextLayer(state);
  rebuildBothLists();
  revealSelectedCard();
  drawThumbnail();
  saveHistory();
}

export function addShapeLayerAction(kind) {
  if (!documentOps.addShapeLayer(state, kind)) return; // the menu's placeholder adds nothing
  rebuildBothLists();
  revealSelectedCard();
  drawThumbnail();
  saveHistory();
}

// A graphic layer the document already holds (a picture, added once it was stored): shown and recorded.
export function shapeAdded() {
  rebuildBothLists();
  revealSelectedCard();
  drawThumbnail();
  saveHistory();
}

export function duplicateLayerAction() {
  if (!documentOps.duplicateLayer(state)) return;
  rebuildBothLists();
  revealSelectedCard();
  drawThumbnail();
  saveHistory();
}

// Stacking order: the lists are the drawing order, so the cards (and their labels, which count the
// positions) are rebuilt with the picture. A layer already at that end changes nothing.
export function orderLayerAction(move) {
  if (!moveSelected(state, move)) return;
  rebuildBothLists();
  revealSelectedCard();
  drawThumbnail();
  saveHistory();
}

// A card dropped into the gap `gap` of its list; dropped where it stood, it is only selected.
export function moveCardAction(kind, id, gap) {
  const moved = moveToGap(state, kind, id, gap);
  rebuildBothLists();
  drawThumbnail();
  if (moved) saveHistory();
}

export function alignLayerAction(axis) {
  if (!centreSelected(state, axis, effectiveCanvas(readFields()), outlineExtent)) return;
  rebuildBothLists();
  drawThumbnail();
  saveHistory();
}

// The selected layer goes as its card's delete button takes it.
export function deleteSelectedLayer() {
  if (state.activeLayerType === 'shape') deleteShape(state.activeLayerId);
  else deleteLayer(state.activeLayerId);
}

export function saveHistory() {
  pushSnapshot(state, makeSnapshot(state, readFields()));
  updateHistoryButtons();
  saveToLocalStorage();
}

export function restoreHistory(index) {
  if (!Number.isInteger(index) || index < 0 || index >= state.historyStack.length) return;
  state.historyIndex = index;
  const snapshot = state.historyStack[index];
  // Copies, so that edits of the restored document never reach back into the history.
  state.layers = deepCopy(snapshot.layers);
  state.shapes = deepCopy(snapshot.shapes);
  state.activeLayerType = snapshot.activeLayerType;
  state.activeLayerId = snapshot.activeLayerId;

  // The file name is not part of a snapshot, so undo never changes it.
  writeCanvasFields(snapshotFieldTexts(snapshot));

  rebuildBothLists();
  drawThumbnail();
  updateHistoryButtons();
  // Written so that the position in the history survives a restart.
  saveToLocalStorage();
}

export function attachHistoryButtons() {
  el('undoBtn').addEventListener('click', () => {
    if (canUndo(state)) restoreHistory(state.historyIndex - 1);
  });
  el('redoBtn').addEventListener('click', () => {
    if (canRedo(state)) restoreHistory(state.historyIndex + 1);
  });
}
