// Dragging layers on the preview, with the mouse, a pen or a finger, through Pointer Events. The press
// is taken on the canvas frame; the pointer is then captured, so moves and the release reach the page
// also when the pointer leaves the preview or the window.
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

// The left mouse button, a finger, or a pen's tip on the surface: each reports button 0. Only the
// first finger of a touch counts (isPrimary), and a pen's eraser (button 5) or barrel is no press.
const startsDrag = (event) => event.button === 0 && event.isPrimary;

// Bit 0 of `buttons` is the left button, a finger's or a pen tip's contact.
const primaryHeld = (event) => (event.buttons & 1) === 1;

export function attachPointer() {
  const container = el('canvasContainer');
  let pointerId = null;
  const ours = (event) => pointerId !== null && event.pointerId === pointerId;

  // Every ending (release, cancel, a lost capture or window) snaps and records where the layer stands,
  // so the document and the history never disagree; the export may already have ended the drag itself.
  const end = () => {
    if (pointerId === null) return;
    const id = pointerId;
    pointerId = null;
    if (container.hasPointerCapture(id)) container.releasePointerCapture(id);
    if (dragging()) release();
  };

  // No panning or zooming of the page from the preview, so a finger on a layer moves the layer.
  container.style.touchAction = 'none';
  container.addEventListener('pointerdown', (event) => {
    // The same pointer pressing again was let go where the page did not see it.
    if (ours(event)) end();
    if (!startsDrag(event) || pointerId !== null) return;
    // The mouse keeps its own press (a field being edited commits as it loses the focus); a pen or a
    // finger would otherwise also select text of the page.
    if (event.pointerType !== 'mouse') event.preventDefault();
    if (!press(event.clientX, event.clientY)) return;
    pointerId = event.pointerId;
    container.setPointerCapture(pointerId);
  });
  window.addEventListener('pointermove', (event) => {
    if (!ours(event)) return;
    if (event.pointerType !== 'mouse') event.preventDefault();
    // A release the page never saw (another button pressed meanwhile took the release, or the pointer
    // came back after being let go elsewhere): the first move without the button ends the drag.
    if (!primaryHeld(event)) end();
    else if (dragging()) move(event.clientX, event.clientY);
  });
  // With another mouse button still held the primary release comes as a move, handled above.
  window.addEventListener('pointerup', (event) => { if (ours(event)) end(); });
  window.addEventListener('pointercancel', (event) => { if (ours(event)) end(); });
  container.addEventListener('lostpointercapture', (event) => { if (ours(event)) end(); });
  window.addEventListener('blur', end);
}
