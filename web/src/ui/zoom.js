// The preview's zoom and panning: Ctrl+plus, Ctrl+minus and Ctrl+0 (through the shortcuts), Ctrl+wheel
// over the preview, the readout in the pane's corner, and space+drag or the scrollbars to pan a
// picture larger than its box. The fit is the layout of the markup: as wide as the box allows.
// Everything on the preview maps client points through the canvas's displayed box, so hit tests,
// drag steps and guides follow the zoom by themselves.
import { effectiveCanvas } from '../model/document.js';
import { steppedZoom, zoomText, scrollKeeping, wheelStep } from '../model/zoom.js';
import { el, readFields } from './dom.js';
import { drawSelection } from './handles.js';

let zoom = null;          // CSS px per canvas px, or null for the fit
let sizedFor = '';
let readout = null;
let wheelRest = 0;
let spaceHeld = false;
let pan = null;           // {pointerId, x, y} while a space drag pans

export const isPanning = () => spaceHeld || pan !== null;

// The zoom now shown: displayed width per canvas pixel.
export function shownZoom() {
  const { width } = effectiveCanvas(readFields());
  return el('thumbnailCanvas').getBoundingClientRect().width / width;
}

// The zoomed canvas is as large as asked, and its frame no larger than the pane's inside, so the
// frame's own scrollbars pan it; the fit leaves the markup's sizes alone.
function applySize() {
  const canvas = el('thumbnailCanvas');
  const frame = el('canvasContainer');
  const { width, height } = effectiveCanvas(readFields());
  sizedFor = `${zoom}:${width}x${height}`;
  if (zoom === null) {
    canvas.style.removeProperty('width');
    canvas.style.removeProperty('max-width');
    canvas.style.removeProperty('height');
    frame.style.removeProperty('max-height');
  } else {
    const pane = el('previewPane');
    const inside = pane.clientHeight - parseFloat(getComputedStyle(pane).paddingTop) - parseFloat(getComputedStyle(pane).paddingBottom);
    canvas.style.width = `${width * zoom}px`;
    canvas.style.height = `${height * zoom}px`;
    canvas.style.maxWidth = 'none';
    frame.style.maxHeight = `${Math.max(0, Math.floor(inside))}px`;
  }
}

function showReadout() {
  if (!readout) return;
  readout.textContent = zoomText(shownZoom());
  const pane = el('previewPane');
  const r = pane.getBoundingClientRect();
  readout.style.left = `${r.left + pane.clientLeft + pane.clientWidth - readout.offsetWidth - 6}px`;
  readout.style.top = `${r.top + pane.clientTop + pane.clientHeight - readout.offsetHeight - 6}px`;
}

// The canvas point shown at a client point, and where that client point lies in the frame's view.
function pointAt(clientX, clientY) {
  const box = el('thumbnailCanvas').getBoundingClientRect();
  const z = shownZoom();
  return { x: (clientX - box.left) / z, y: (clientY - box.top) / z };
}

function viewOffset(clientX, clientY) {
  const frame = el('canvasContainer');
  const r = frame.getBoundingClientRect();
  return { x: clientX - r.left - frame.clientLeft, y: clientY - r.top - frame.clientTop };
}

// Sets the zoom (null: the fit) keeping the picture's point under the client point where it is.
export function setZoom(next, clientX, clientY) {
  const point = pointAt(clientX, clientY);
  zoom = next;
  applySize();
  if (zoom !== null) {
    const frame = el('canvasContainer');
    const scroll = scrollKeeping(point, zoom, viewOffset(clientX, clientY));
    frame.scrollLeft = scroll.left;
    frame.scrollTop = scroll.top;
  }
  showReadout();
  drawSelection();
}

// The middle of the part of the frame in view: the point the keys zoom about.
function viewMiddle() {
  const frame = el('canvasContainer').getBoundingClientRect();
  const pane = el('previewPane').getBoundingClientRect();
  const left = Math.max(frame.left, pane.left);
  const right = Math.min(frame.right, pane.right, window.innerWidth);
  const top = Math.max(frame.top, pane.top);
  const bottom = Math.min(frame.bottom, pane.bottom, window.innerHeight);
  return [(left + right) / 2, (top + bottom) / 2];
}

export const zoomIn = () => setZoom(steppedZoom(shownZoom(), 1), ...viewMiddle());
export const zoomOut = () => setZoom(steppedZoom(shownZoom(), -1), ...viewMiddle());
export const zoomToFit = () => setZoom(null, ...viewMiddle());

// After each draw: a new canvas size gets the zoom's size; the readout tells the zoom shown.
export function followCanvasSize() {
  const { width, height } = effectiveCanvas(readFields());
  if (sizedFor !== `${zoom}:${width}x${height}`) applySize();
  showReadout();
}

function onWheel(event) {
  if (!event.ctrlKey) return;
  // The web view's own zoom stays off wherever the wheel turns.
  event.preventDefault();
  if (!el('canvasContainer').contains(event.target)) return;
  const { step, rest } = wheelStep(wheelRest, event.deltaY);
  wheelRest = rest;
  if (step !== 0) setZoom(steppedZoom(shownZoom(), step), event.clientX, event.clientY);
}

// Space held where it has no meaning of its own: not in a field or a menu, not on a control it
// would press.
const TAKES_SPACE = 'input, textarea, select, button, a, summary, [contenteditable], [role]';
const spaceIsFree = (event) => event.code === 'Space' && !event.ctrlKey && !event.altKey && !event.metaKey &&
  !(event.target instanceof Element && event.target.closest(TAKES_SPACE));

function setSpace(held) {
  spaceHeld = held;
  el('canvasContainer').style.cursor = held || pan ? 'grab' : '';
}

export function attachZoom() {
  const frame = el('canvasContainer');
  readout = document.createElement('div');
  readout.id = 'zoomReadout';
  readout.setAttribute('role', 'status');
  readout.setAttribute('aria-label', 'ZOOM');
  readout.style.cssText = 'position:fixed;z-index:6;pointer-events:none;padding:1px 4px;'
    + 'font:10px/14px monospace;background:rgba(15,23,42,0.7);color:#f8fafc;left:0;top:0';
  document.body.append(readout);
  window.addEventListener('wheel', onWheel, { passive: false });
  window.addEventListener('resize', () => {
    if (zoom !== null) applySize();
    showReadout();
  });
  window.addEventListener('keydown', (event) => {
    if (!spaceIsFree(event)) return;
    event.preventDefault();
    if (!event.repeat) setSpace(true);
  });
  window.addEventListener('keyup', (event) => { if (event.code === 'Space') setSpace(false); });
  window.addEventListener('blur', () => { pan = null; setSpace(false); });
  frame.addEventListener('pointerdown', (event) => {
    if (!spaceHeld || event.button !== 0 || !event.isPrimary) return;
    event.preventDefault();
    pan = { pointerId: event.pointerId, x: event.clientX, y: event.clientY };
    frame.setPointerCapture(event.pointerId);
    frame.style.cursor = 'grabbing';
  });
  frame.addEventListener('pointermove', (event) => {
    if (!pan || event.pointerId !== pan.pointerId) return;
    frame.scrollLeft -= event.clientX - pan.x;
    frame.scrollTop -= event.clientY - pan.y;
    pan.x = event.clientX;
    pan.y = event.clientY;
  });
  const stop = (event) => {
    if (!pan || event.pointerId !== pan.pointerId) return;
    pan = null;
    setSpace(spaceHeld);
  };
  frame.addEventListener('pointerup', stop);
  frame.addEventListener('pointercancel', stop);
  frame.addEventListener('lostpointercapture', stop);
  showReadout();
}
