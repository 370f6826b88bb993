// Dragging layers on the preview, with the mouse, a pen or a finger, through Pointer Events. The press
// is taken on the canvas frame; the pointer is then captured, so moves and the release reach the page
// also when the pointer leaves the preview or the window. A press on a handle of the selected layer
// resizes or turns it; a press on a layer's body moves it, pulled to the smart guides on the way.
import { state } from '../state.js';
import { effectiveCanvas } from '../model/document.js';
import { clientToCanvas, pickLayer, movedPosition, snappedPosition } from '../model/drag.js';
import { frameOf, frameExtent } from '../model/handles.js';
import { GUIDE_REACH, guideLines, guidedShift, layerBoxes, shiftedBox } from '../model/smartguides.js';
import { roundHalfUp } from '../model/numbers.js';
import { drawThumbnail } from '../render/compositor.js';
import { el, readFields } from './dom.js';
import { setActiveLayer, saveHistory } from './actions.js';
import { renderLayerList, renderShapeList } from './cards.js';
import { previewView, handleAt, dragHandle, showSizeOnCard, showGuides, cursorAt, drawSelection } from './handles.js';
import { isPanning } from './zoom.js';

// The gesture under way: {kind: 'move', ...} or {kind: 'handle', grip, changed}; null when idle.
let gesture = null;

const dragging = () => state.isDragging && state.dragTargetLayer != null;

// A move's smart guides: the lines of the canvas and of the other visible layers, taken once at the
// press (nothing else moves during the drag), and the layer's box and position at the press.
function moveGesture(layer, view, guidesOff) {
  const frame = frameOf(state.activeLayerType, layer, view.canvas);
  return {
    kind: 'move',
    free: { posX: layer.posX || 0, posY: layer.posY || 0 },
    from: { posX: layer.posX || 0, posY: layer.posY || 0 },
    box: frame ? frameExtent(frame) : null,
    lines: guideLines(view.canvas, layerBoxes(state, view.canvas, layer)),
    axes: { x: { line: null, pulled: false }, y: { line: null, pulled: false } },
    held: { x: false, y: false },
    guidesOff,
  };
}

function press(clientX, clientY, altKey) {
  // The displayed size of the preview can change at any time (window resize, zoom, canvas size),
  // so the factors are taken again at every press and move.
  // Canvas pixels are those of the canvas size, also where the web view draws it smaller.
  const grip = handleAt(clientX, clientY);
  if (grip) {
    state.dragTargetLayer = grip.layer;
    state.isDragging = true;
    state.startX = clientX;
    state.startY = clientY;
    gesture = { kind: 'handle', grip, changed: false };
    drawThumbnail();
    return true;
  }
  const view = previewView();
  const point = clientToCanvas(clientX, clientY, view.box, view.scale);
  state.dragTargetLayer = pickLayer(state, point.x, point.y, view.canvas.width, view.canvas.height);
  if (!state.dragTargetLayer) return false;
  state.isDragging = true;
  state.startX = clientX;
  state.startY = clientY;
  // isDragging is already set, so this first draw shows the grid and the guide.
  setActiveLayer(state.activeLayerType, state.dragTargetLayer.id);
  // The boxes are those of the draw just made.
  gesture = moveGesture(state.dragTargetLayer, view, altKey);
  return true;
}

// A text card follows the drag live; its fields are set directly, which fires no change event.
function showPositionOnTextCard(layer) {
  const card = [...el('layerList').children].find((node) => node.dataset.id === String(layer.id));
  if (!card) return;
  card.querySelector('.layer-x-input').value = String(layer.posX);
  card.querySelector('.layer-y-input').value = String(layer.posY);
}

// The free position follows the pointer exactly as an unguided drag would. A guide line takes the
// layer once the pointer lingers near it: when the move before was within reach of the same line
// too, so a drag merely passing a line is not jerked onto it. It holds the layer (the release then
// leaves that axis where it is, with no grid snap) once the layer has stayed put on it while the
// pointer moved on. Alt, once held, leaves the rest of the drag free and unguided.
function guidedAxis(axis, line, shift, freeValue, move) {
  const was = move.axes[axis];
  const pulled = line !== null && line === was.line;
  const value = pulled ? roundHalfUp(freeValue + shift) : freeValue;
  const held = pulled && was.pulled && value === was.value && freeValue !== was.free;
  move.axes[axis] = { line, pulled, value, free: freeValue };
  return { value, held, shown: pulled ? line : null };
}

function guidedPosition(move, reach) {
  const { free, from, box } = move;
  if (move.guidesOff || !box) {
    move.held = { x: false, y: false };
    showGuides(null);
    return free;
  }
  const shift = guidedShift(shiftedBox(box, free.posX - from.posX, from.posY - free.posY), move.lines, reach);
  const x = guidedAxis('x', shift.x, shift.dx, free.posX, move);
  const y = guidedAxis('y', shift.y, -shift.dy, free.posY, move);
  move.held = { x: x.held, y: y.held };
  showGuides(x.shown !== null || y.shown !== null ? { x: x.shown, y: y.shown } : null);
  return { posX: x.value, posY: y.value };
}

function move(clientX, clientY, { altKey, shiftKey }) {
  const layer = state.dragTargetLayer;
  if (gesture.kind === 'handle') {
    if (dragHandle(gesture.grip, clientX, clientY, shiftKey)) {
      gesture.changed = true;
      showSizeOnCard(gesture.grip.type, layer);
      drawThumbnail();
    }
    return;
  }
  const { scale } = previewView();
  if (altKey) gesture.guidesOff = true;
  gesture.free = movedPosition(gesture.free,
    (clientX - state.startX) * scale.scaleX, (clientY - state.startY) * scale.scaleY);
  Object.assign(layer, guidedPosition(gesture, GUIDE_REACH * scale.scaleX));
  state.startX = clientX;
  state.startY = clientY;
  if (state.activeLayerType === 'text') showPositionOnTextCard(layer);
  drawThumbnail();
}

// A handle drag records once, where it changed the layer. A move snaps to the grid on each axis no
// smart guide holds, then records.
function release() {
  state.isDragging = false;
  const layer = state.dragTargetLayer;
  const ended = gesture;
  gesture = null;
  showGuides(null);
  if (ended?.kind === 'handle') {
    state.dragTargetLayer = null;
    renderLayerList();
    renderShapeList();
    drawThumbnail();
    if (ended.changed) saveHistory();
    return;
  }
  const snapped = snappedPosition(layer, effectiveCanvas(readFields()));
  if (!ended?.held.x) layer.posX = snapped.posX;
  if (!ended?.held.y) layer.posY = snapped.posY;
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
    else if (gesture) {
      // The export ended the drag where the layer stands.
      gesture = null;
      showGuides(null);
      drawSelection();
    }
  };

  // No panning or zooming of the page from the preview, so a finger on a layer moves the layer.
  container.style.touchAction = 'none';
  container.addEventListener('pointerdown', (event) => {
    // The same pointer pressing again was let go where the page did not see it.
    if (ours(event)) end();
    if (!startsDrag(event) || pointerId !== null || isPanning()) return;
    // The mouse keeps its own press (a field being edited commits as it loses the focus); a pen or a
    // finger would otherwise also select text of the page.
    if (event.pointerType !== 'mouse') event.preventDefault();
    if (!press(event.clientX, event.clientY, event.altKey)) return;
    pointerId = event.pointerId;
    container.setPointerCapture(pointerId);
  });
  window.addEventListener('pointermove', (event) => {
    if (!ours(event)) return;
    if (event.pointerType !== 'mouse') event.preventDefault();
    // A release the page never saw (another button pressed meanwhile took the release, or the pointer
    // came back after being let go elsewhere): the first move without the button ends the drag.
    if (!primaryHeld(event)) end();
    else if (dragging()) move(event.clientX, event.clientY, event);
  });
  // Over a handle the pointer shows what dragging it does.
  container.addEventListener('pointermove', (event) => {
    if (pointerId !== null || isPanning()) return;
    container.style.cursor = cursorAt(event.clientX, event.clientY);
  });
  // With another mouse button still held the primary release comes as a move, handled above.
  window.addEventListener('pointerup', (event) => { if (ours(event)) end(); });
  window.addEventListener('pointercancel', (event) => { if (ours(event)) end(); });
  container.addEventListener('lostpointercapture', (event) => { if (ours(event)) end(); });
  window.addEventListener('blur', end);
}
