// The selection frame and its handles over the preview: the overlay canvas they are drawn on (never
// part of the picture), which handle a press takes, and what dragging it does to the layer. The
// geometry is model/handles.js; this file finds the elements and the displayed sizes.
import { state } from '../state.js';
import { effectiveCanvas, selectedLayer } from '../model/document.js';
import { canvasScale } from '../model/drag.js';
import {
  frameOf, ruleOf, cornersOf, handlesOf, hitHandle, resizedSize, turnedAngle, anchorOf, steppedSize, TURN_STEP,
} from '../model/handles.js';
import { drawOverlay } from '../render/overlay.js';
import { drawThumbnail } from '../render/compositor.js';
import { el, readFields } from './dom.js';
import { saveHistory } from './actions.js';
import { renderLayerList, renderShapeList } from './cards.js';

let overlay = null;
let overlayCtx = null;
let guides = null;

// The displayed preview: its box, the canvas size, the canvas pixels per CSS pixel (`scale`, as the
// drag takes it) and the CSS pixels per canvas pixel (`px`). Taken afresh each time: the window,
// the zoom and the canvas size can change at any moment.
export function previewView() {
  const box = el('thumbnailCanvas').getBoundingClientRect();
  const canvas = effectiveCanvas(readFields());
  const scale = canvasScale(box, canvas.width, canvas.height);
  return { box, canvas, scale, px: 1 / scale.scaleX };
}

// The selected layer with its frame and handles, or null where it has none to show (hidden, of no
// drawable kind, a text layer never drawn).
function selection(view) {
  const type = state.activeLayerType;
  const layer = selectedLayer(state);
  const frame = frameOf(type, layer, view.canvas);
  if (!frame) return null;
  const rule = ruleOf(type, layer);
  return { type, layer, rule, frame, handles: handlesOf(frame, rule, view.px) };
}

// The handle of the selected layer under a client point, with what dragging it needs; or null.
export function handleAt(clientX, clientY) {
  const view = previewView();
  const chosen = selection(view);
  if (!chosen) return null;
  const point = { x: (clientX - view.box.left) * view.scale.scaleX, y: (clientY - view.box.top) * view.scale.scaleY };
  const handle = hitHandle(chosen.handles, point.x, point.y, view.px);
  if (!handle) return null;
  const { layer, rule } = chosen;
  return {
    ...chosen, handle, press: point, pivot: anchorOf(layer, view.canvas),
    start: handle.action === 'turn' ? layer[rule.turn] ?? 0 : layer[rule.size],
  };
}

// For tests and benchmarks: the selected layer's handles at their client points.
export function handlePoints() {
  const view = previewView();
  const chosen = selection(view);
  if (!chosen) return [];
  return chosen.handles.map(({ name, action, x, y }) => ({
    name, action, x: view.box.left + x / view.scale.scaleX, y: view.box.top + y / view.scale.scaleY,
  }));
}

// One move of a handle drag to the client point: the layer's size or turn follows. Returns whether
// the layer changed.
export function dragHandle(grip, clientX, clientY, stepped) {
  const view = previewView();
  const point = { x: (clientX - view.box.left) * view.scale.scaleX, y: (clientY - view.box.top) * view.scale.scaleY };
  const { layer, rule, handle } = grip;
  const field = handle.action === 'turn' ? rule.turn : rule.size;
  const value = handle.action === 'turn'
    ? turnedAngle(grip.start, grip.pivot, grip.press, point, stepped ? TURN_STEP : 0)
    : Math.min(rule.maxSize ?? Infinity, resizedSize(grip.start, grip.pivot, grip.press, point, rule.minSize));
  if (layer[field] === value) return false;
  layer[field] = value;
  return true;
}

// The card's fields that a handle changes, set directly (which fires no change event).
const CARD_FIELDS = {
  text: { fontSize: 'layer-size-input' },
  shape: { radius: 'shape-r-input', angle: 'shape-a-input', width: 'image-width-input' },
};

export function showSizeOnCard(type, layer) {
  const list = el(type === 'text' ? 'layerList' : 'shapeList');
  const records = type === 'text' ? state.layers : state.shapes;
  const card = list.children[records.indexOf(layer)];
  if (!card || card.dataset.id !== undefined && card.dataset.id !== String(layer.id)) return;
  for (const [field, cls] of Object.entries(CARD_FIELDS[type])) {
    const input = card.getElementsByClassName(cls)[0];
    if (input && layer[field] !== undefined) input.value = String(layer[field]);
  }
}

// The smart guide lines to show, {x, y} canvas positions or null each, until cleared.
export function showGuides(lines) {
  guides = lines;
}

// The cursor a hovering pointer gets: a handle's own, else the preview's.
export function cursorAt(clientX, clientY) {
  const grip = handleAt(clientX, clientY);
  return grip ? grip.handle.cursor : '';
}

// The overlay covers the preview pane's inside; what lies outside the frame around the picture
// (a few pixels for the handles on its edges) is cut off, so nothing is drawn over the column or
// over parts of the picture scrolled out of view.
function paneBox() {
  const pane = el('previewPane');
  const r = pane.getBoundingClientRect();
  return { left: r.left + pane.clientLeft, top: r.top + pane.clientTop, width: pane.clientWidth, height: pane.clientHeight };
}

export function drawSelection() {
  if (!overlay) return;
  const pane = paneBox();
  const dpr = window.devicePixelRatio || 1;
  const width = Math.max(1, Math.round(pane.width * dpr));
  const height = Math.max(1, Math.round(pane.height * dpr));
  Object.assign(overlay.style, {
    left: `${pane.left}px`, top: `${pane.top}px`, width: `${pane.width}px`, height: `${pane.height}px`,
  });
  if (overlay.width !== width) overlay.width = width;
  if (overlay.height !== height) overlay.height = height;
  const view = previewView();
  const chosen = selection(view);
  const frameBox = el('canvasContainer').getBoundingClientRect();
  const margin = 12;
  const clipLeft = Math.max(0, frameBox.left - margin - pane.left);
  const clipTop = Math.max(0, frameBox.top - margin - pane.top);
  const clip = {
    x: clipLeft, y: clipTop,
    w: Math.min(pane.width, frameBox.right + margin - pane.left) - clipLeft,
    h: Math.min(pane.height, frameBox.bottom + margin - pane.top) - clipTop,
  };
  drawOverlay(overlayCtx, {
    dpr, origin: { x: view.box.left - pane.left, y: view.box.top - pane.top }, scale: view.px, clip,
  }, {
    canvas: view.canvas,
    corners: chosen ? cornersOf(chosen.frame) : null,
    handles: chosen ? chosen.handles : [],
    guides,
  });
}

export function attachOverlay() {
  overlay = document.createElement('canvas');
  overlay.id = 'selectionOverlay';
  overlay.setAttribute('aria-hidden', 'true');
  overlay.style.cssText = 'position:fixed;pointer-events:none;z-index:5;left:0;top:0;width:0;height:0';
  document.body.append(overlay);
  overlayCtx = overlay.getContext('2d');
  const redraw = () => drawSelection();
  el('previewPane').addEventListener('scroll', redraw, { passive: true });
  el('canvasContainer').addEventListener('scroll', redraw, { passive: true });
  window.addEventListener('resize', redraw);
  window.addEventListener('scroll', redraw, { passive: true });
}

// The keyboard's resize and turn: the selected layer's size field by `delta` whole units, or its
// turn by `delta` degrees (kinds that do not turn ignore it). One snapshot each.
export function stepSelected(action, delta) {
  const type = state.activeLayerType;
  const layer = selectedLayer(state);
  if (!layer) return;
  const rule = ruleOf(type, layer);
  if (action === 'turn') {
    if (!rule.turn) return;
    layer[rule.turn] = ((((Number(layer[rule.turn]) || 0) + delta) % 360) + 360) % 360;
  } else {
    const next = steppedSize(layer[rule.size], delta, rule.minSize, rule.maxSize);
    if (next === layer[rule.size]) return;
    layer[rule.size] = next;
  }
  renderLayerList();
  renderShapeList();
  drawThumbnail();
  saveHistory();
}
