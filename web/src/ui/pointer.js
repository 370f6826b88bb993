// Dragging layers on the preview. The press is taken on the canvas frame; moves and the release are
// taken from the whole window, so a drag goes on when the pointer leaves the preview.
import { state } from '../state.js';
import { effectiveCanvas } from '../model/document.js';
import { canvasScale, clientToCanvas, pickLayer, movedPosition, snappedPosition } from '../model/drag.js';
import { drawThumbnail } from '../render/compositor.js';
import { el, readFields } from './dom.js';
import { setActiveLayer, saveHistory } from './actions.js';
import { renderLayerList, renderShapeList } from './cards.js';

// The displayed size of the preview can change at any time (window resize, canvas size), so the
// factors are taken again at every press and move.
// Canvas pixels are those of the canvas size, also where the web view draws it smaller.
function currentScale(canvas) {
  const box = canvas.getBoundingClientRect();
  const { width, height } = effectiveCanvas(readFields());
  return { box, width, height, scale: canvasScale(box, width, height) };
}

const dragging = () => state.isDragging && state.dragTargetLayer != null;

function press(clientX, clientY) {
  const canvas = el('thumbnailCanvas');
  const { box, width, height, scale } = currentScale(canvas);
  const point = clientToCanvas(clientX, clientY, box, scale);
  state.dragTargetLayer = pickLayer(state, point.x, point.y, width, height);
  if (!state.dragTargetLayer) return false;
  state.isDragging = true;
  state.startX = clientX;
  state.startY = clientY;
  // isDragging is already set, so this first draw shows the grid and the guide.
  setActiveLayer(state.activeLayerType, state.dragTargetLayer.id);
  return true;
}

// A text card follows the drag live; its fields are set directly, which fires no change event.
function showPositionOnTextCard(layer) {
  const card = [...el('layerList').children].find((node) => node.dataset.id === String(layer.id));
  if (!card) return;
  card.querySelector('.layer-x-input').value = String(layer.posX);
  card.querySelector('.layer-y-input').value = String(layer.posY);
}

function move(clientX, clientY) {
  const { scale } = currentScale(el('thumbnailCanvas'));
  const layer = state.dragTargetLayer;
  Object.assign(layer, movedPosition(layer,
    (clientX - state.startX) * scale.scaleX, (clientY - state.startY) * scale.scaleY));
  state.startX = clientX;
  state.startY = clientY;
  if (state.activeLayerType === 'text') showPositionOnTextCard(layer);
  drawThumbnail();
}

function release() {
  state.isDragging = false;
  const layer = state.dragTargetLayer;
  Object.assign(layer, snappedPosition(layer, effectiveCanvas(readFields())));
  state.dragTargetLayer = null;
  renderLayerList();
  renderShapeList();
  drawThumbnail();
  saveHistory();
}

function attachMouse(container) {
  container.addEventListener('mousedown', (event) => press(event.clientX, event.clientY));
  window.addEventListener('mousemove', (event) => {
    if (dragging()) move(event.clientX, event.clientY);
  });
  window.addEventListener('mouseup', () => {
    if (dragging()) release();
  });
}

// Pen and touch drag with the same rules through Pointer Events; the mouse keeps its own path above.
// One pen or finger drives a drag; others are ignored until it lifts.
function attachPenAndTouch(container) {
  const isPenOrTouch = (event) => event.pointerType === 'pen' || event.pointerType === 'touch';
  let pointerId = null;
  const ours = (event) => pointerId !== null && event.pointerId === pointerId;

  // No panning or zooming of the page from the preview, so a finger on a layer moves the layer.
  container.style.touchAction = 'none';
  container.addEventListener('pointerdown', (event) => {
    if (!isPenOrTouch(event) || pointerId !== null) return;
    // Also keeps the browser from sending the compatibility mouse events, which would press again.
    event.preventDefault();
    if (press(event.clientX, event.clientY)) pointerId = event.pointerId;
  });
  window.addEventListener('pointermove', (event) => {
    if (!ours(event)) return;
    event.preventDefault();
    if (dragging()) move(event.clientX, event.clientY);
  });
  const end = (event) => {
    if (!ours(event)) return;
    pointerId = null;
    if (dragging()) release();
  };
  // A cancelled touch still ends the drag where the layer stands, snapped and recorded, so the
  // document and the history never disagree.
  window.addEventListener('pointerup', end);
  window.addEventListener('pointercancel', end);
}

export function attachPointer() {
  const container = el('canvasContainer');
  attachMouse(container);
  attachPenAndTouch(container);
}
