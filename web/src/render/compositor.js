// Composes the preview: background, drag grid, graphic layers behind the text, the text layers,
// graphic layers in front, and the precision guide of a dragged graphic layer. Every draw is complete
// and synchronous, from the document and the field texts alone.
import { state } from '../state.js';
import { readFields } from '../ui/dom.js';
import { effectiveCanvas } from '../model/document.js';
import { drawTextLayer } from './text.js';
import { drawDragGrid, drawPrecisionGuide } from './guides.js';
import { meshOf, releaseMesh, canvasBoxOf } from './meshes.js';
import { passRect } from './surface.js';
import { createRectCopier } from './glcopy.js';
import { drawPass2d } from './paths2d.js';

export let tScene = null;
export let tCamera = null;
// Null when the web view cannot create a WebGL context; the graphic layers are then drawn with 2D paths.
export let tRenderer = null;

let canvas = null;
let ctx = null;
let threeCanvas = null;
let THREE = null;
let surfaceWidth = -1;
let surfaceHeight = -1;
let copyRect = null;
// Meshes taken out of the scene by the last rebuild. They are released only after the new meshes have
// rendered: releasing the last material of a shader program releases the program, and three.js would
// then compile it again at every draw.
let retired = [];
let fontWatcher = null;

export function initScene(previewCanvas, glCanvas) {
  THREE = globalThis.THREE;
  canvas = previewCanvas;
  threeCanvas = glCanvas;
  ctx = canvas.getContext('2d');
  tScene = new THREE.Scene();
  tCamera = new THREE.OrthographicCamera(-600, 600, 315, -315, 1, 100);
  tCamera.position.set(0, 0, 50);
  try {
    tRenderer = new THREE.WebGLRenderer({
      canvas: threeCanvas, antialias: true, alpha: true, preserveDrawingBuffer: true,
      depth: false, stencil: false,
    });
  } catch {
    tRenderer = null;
  }
  surfaceWidth = -1;
  surfaceHeight = -1;
  copyRect = createRectCopier(document);
}

// `fn(font, text)` hears every face a text layer is drawn in, so that a face not yet fetched can be.
export function watchFonts(fn) {
  fontWatcher = fn;
}

export function renderPrecisionGuide(x, y, w, h, color) {
  drawPrecisionGuide(ctx, x, y, w, h, color);
}

// Replaces the meshes of the scene with one per visible graphic layer; hidden layers keep their
// list position for the depth of the layers after them.
export function buildThreeScene() {
  retired = retired.concat(tScene.children);
  tScene.clear();
  state.shapes.forEach((shape, index) => {
    if (!shape.visible) return;
    const mesh = meshOf(THREE, shape, index);
    if (mesh) tScene.add(mesh);
  });
}

function releaseRetired() {
  for (const mesh of retired) releaseMesh(mesh);
  retired = [];
}

// The GL surface is re-allocated only when the size changes: a resize costs a new buffer but draws
// nothing that a clear does not also wipe.
function glSurfaceFits(width, height) {
  if (!tRenderer) return false;
  const gl = tRenderer.getContext();
  if (gl.isContextLost()) return false;
  if (width !== surfaceWidth || height !== surfaceHeight) {
    tRenderer.setSize(width, height);
    surfaceWidth = width;
    surfaceHeight = height;
  }
  // A surface larger than the GL implementation allows is silently made smaller; copying it would
  // stretch the picture, so such sizes are drawn with 2D paths instead.
  return gl.drawingBufferWidth === width && gl.drawingBufferHeight === height;
}

// Up to this share of the canvas, a pass's box is copied through readPixels (glcopy.js); a larger
// box costs more that way than the engines' own copy of the whole GL frame.
const READ_FRACTION = 1;

// One pass: only the meshes of the pass are shown. A pass without any mesh on the canvas changes no
// pixel, so its render and copy are left out; otherwise only the box its meshes can reach is copied.
function drawPass(front, useGl, width, height) {
  if (!useGl) {
    drawPass2d(ctx, state.shapes, width, height, front);
    return;
  }
  const shown = [];
  for (const mesh of tScene.children) {
    mesh.visible = mesh.userData.isFront === front;
    if (mesh.visible) shown.push(mesh);
  }
  if (shown.length === 0) return;
  const rect = passRect(canvasBoxOf(THREE, shown, width, height), width, height);
  if (!rect) return;
  // Clearing and filling only the box keeps the cost of a small pass small; the pixels outside it
  // are stale but never copied.
  tRenderer.setScissor(rect.x, height - rect.y - rect.h, rect.w, rect.h);
  tRenderer.setScissorTest(true);
  tRenderer.clear();
  tRenderer.render(tScene, tCamera);
  tRenderer.setScissorTest(false);
  if (rect.w * rect.h <= READ_FRACTION * width * height) copyRect(tRenderer.getContext(), ctx, rect, height);
  else ctx.drawImage(threeCanvas, rect.x, rect.y, rect.w, rect.h, rect.x, rect.y, rect.w, rect.h);
}

function drawTextLayers(width, height) {
  for (const layer of state.layers) {
    if (!layer.visible) continue;
    const dragged = state.isDragging && state.activeLayerType === 'text' && state.dragTargetLayer === layer;
    drawTextLayer(ctx, layer, width, height, {
      onFont: fontWatcher,
      guide: dragged ? (box, color) => renderPrecisionGuide(box.x, box.y, box.w, box.h, color) : null,
    });
  }
}

function drawShapeGuide(width, height) {
  const shape = state.dragTargetLayer;
  if (!state.isDragging || state.activeLayerType !== 'shape' || !shape) return;
  const r = shape.radius;
  const cx = width / 2 + shape.posX;
  const cy = height / 2 - shape.posY;
  renderPrecisionGuide(cx - r, cy - r, 2 * r, 2 * r, shape.color);
}

export function drawThumbnail() {
  const fields = readFields();
  const settings = effectiveCanvas(fields);
  const { width, height } = settings;
  // Setting the size clears the canvas and resets the context, even when the size is unchanged.
  canvas.width = width;
  canvas.height = height;
  ctx.fillStyle = fields.bgColor;
  ctx.fillRect(0, 0, width, height);
  if (state.isDragging) drawDragGrid(ctx, settings);

  buildThreeScene();
  tCamera.left = -width / 2;
  tCamera.right = width / 2;
  tCamera.top = height / 2;
  tCamera.bottom = -height / 2;
  tCamera.updateProjectionMatrix();
  const useGl = glSurfaceFits(width, height);

  drawPass(false, useGl, width, height);
  drawTextLayers(width, height);
  drawPass(true, useGl, width, height);
  releaseRetired();
  drawShapeGuide(width, height);
}
