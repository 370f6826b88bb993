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
import { canvasScale, drawnSize } from './fit.js';
import { drawImageLayer } from './pictures.js';
import { passRuns, holdsImages } from './imageruns.js';
import { isImageLayer, imageBox } from '../model/images.js';
import { imageExtent } from '../model/imagebox.js';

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
let copier = null;
// Meshes taken out of the scene by the last rebuild. They are released only after the new meshes have
// rendered: releasing the last material of a shader program releases the program, and three.js would
// then compile it again at every draw.
let retired = [];
let fontWatcher = null;
let drawWatcher = null;
let fitWatcher = null;
let lastFit = '';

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
    // One clear per pass, inside its box: three.js would clear once more at the start of every
    // render. Its own clear colour is transparent but the context starts from opaque black, so
    // the colour is set before the first clear.
    tRenderer.setClearColor(0x000000, 0);
    tRenderer.autoClear = false;
  } catch {
    tRenderer = null;
  }
  surfaceWidth = -1;
  surfaceHeight = -1;
  copier = createRectCopier(document);
}

// `fn(font, text)` hears every face a text layer is drawn in, so that a face not yet fetched can be.
// `fn({width, height, drawnWidth, drawnHeight})` hears when a canvas size has to be drawn smaller,
// because the web view cannot hold a canvas that large, and when that ends.
export function watchCanvasFit(fn) {
  fitWatcher = fn;
}

export function watchFonts(fn) {
  fontWatcher = fn;
}

// `fn()` hears the end of every draw: what stands over the preview follows the layers' new places.
export function watchDraws(fn) {
  drawWatcher = fn;
}

export function renderPrecisionGuide(x, y, w, h, color) {
  drawPrecisionGuide(ctx, x, y, w, h, color);
}

// Replaces the meshes of the scene with one per visible graphic layer; hidden layers keep their
// list position, which orders the meshes of a pass.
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

// Renders one pass: only the meshes of the pass are shown, and only inside the box they can reach.
// Returns that box, or null when the pass has no mesh on the canvas and so changes no pixel. The
// work is only handed to the GL implementation here; the copy waits for it.
function renderPass(front, width, height) {
  return renderMeshes((mesh) => mesh.userData.isFront === front, width, height);
}

// The same for the meshes `shows(mesh)` picks (the meshes' renderOrder is their list position).
function renderMeshes(shows, width, height) {
  const shown = [];
  for (const mesh of tScene.children) {
    mesh.visible = shows(mesh);
    if (mesh.visible) shown.push(mesh);
  }
  if (shown.length === 0) return null;
  const rect = passRect(canvasBoxOf(THREE, shown, width, height), width, height);
  if (!rect) return null;
  // Clearing and filling only the box keeps the cost of a small pass small; the pixels outside it
  // are stale but never copied.
  tRenderer.setScissor(rect.x, height - rect.y - rect.h, rect.w, rect.h);
  tRenderer.setScissorTest(true);
  tRenderer.clear();
  tRenderer.render(tScene, tCamera);
  tRenderer.setScissorTest(false);
  tRenderer.getContext().flush();
  return rect;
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
  if (isImageLayer(shape)) {
    // Around the whole picture, turned or not.
    const box = imageBox(shape, width, height);
    const e = imageExtent(shape);
    const cx = box.x + box.w / 2;
    const cy = box.y + box.h / 2;
    renderPrecisionGuide(cx + e.minX, cy + e.minY, e.maxX - e.minX, e.maxY - e.minY, IMAGE_GUIDE_COLOUR);
    return;
  }
  const r = shape.radius;
  const cx = width / 2 + shape.posX;
  const cy = height / 2 - shape.posY;
  renderPrecisionGuide(cx - r, cy - r, 2 * r, 2 * r, shape.color);
}

const IMAGE_GUIDE_COLOUR = '#3b82f6';

// One pass that holds image layers, in list order: each run of other kinds rendered and copied
// (or drawn with 2D paths), each picture drawn between them.
function drawPassWithImages(front, width, height, useGl, exact) {
  for (const run of passRuns(state.shapes, front)) {
    if (run.image) {
      drawImageLayer(ctx, run.image, width, height, { exact });
    } else if (!useGl) {
      drawPass2d(ctx, run.shapes, width, height, front);
    } else {
      const rect = renderMeshes((mesh) => run.indices.has(mesh.renderOrder), width, height);
      if (rect) {
        copier.read(tRenderer.getContext(), rect, height);
        copier.paint(ctx);
      }
    }
  }
}

// The GL passes are rendered ahead of the 2D work that precedes their copies (the background
// before the back pass, the copy of the back pass and the text before the front pass), so the GL
// implementation rasterises while the page draws. What lands on the preview, and in which order,
// is the same.
// `exact`: pictures from their original decode (the export), not from preview-sized copies.
export function drawThumbnail({ exact = false } = {}) {
  const fields = readFields();
  const settings = effectiveCanvas(fields);
  const { width, height } = settings;

  buildThreeScene();
  tCamera.left = -width / 2;
  tCamera.right = width / 2;
  tCamera.top = height / 2;
  tCamera.bottom = -height / 2;
  tCamera.updateProjectionMatrix();
  const scale = canvasScale(canvas, ctx, width, height);
  const drawn = drawnSize(width, height, scale);
  const useGl = scale === 1 && glSurfaceFits(width, height);
  const gl = useGl ? tRenderer.getContext() : null;
  // Scenes without pictures keep the two passes, each handed to GL ahead of the 2D work.
  const images = holdsImages(state.shapes);
  const back = useGl && !images ? renderPass(false, width, height) : null;

  // Setting the size clears the canvas and resets the context, even when the size is unchanged;
  // each assignment does it again, so a dimension that stays is assigned only when it is the sole
  // way to start afresh.
  if (canvas.width !== drawn.width) {
    canvas.width = drawn.width;
    if (canvas.height !== drawn.height) canvas.height = drawn.height;
  } else {
    canvas.height = drawn.height;
  }
  // A canvas drawn smaller is drawn in the same frame, scaled: the layers keep their places.
  if (scale !== 1) ctx.setTransform(scale, 0, 0, scale, 0, 0);
  const fit = scale === 1 ? '' : `${width}x${height}`;
  if (fit !== lastFit) {
    lastFit = fit;
    if (fitWatcher) fitWatcher({ width, height, drawnWidth: drawn.width, drawnHeight: drawn.height });
  }
  ctx.fillStyle = fields.bgColor;
  ctx.fillRect(0, 0, width, height);
  if (state.isDragging) drawDragGrid(ctx, settings);

  if (images) {
    drawPassWithImages(false, width, height, useGl, exact);
    drawTextLayers(width, height);
    drawPassWithImages(true, width, height, useGl, exact);
  } else {
    if (!useGl) drawPass2d(ctx, state.shapes, width, height, false);
    if (back) copier.read(gl, back, height);
    const front = useGl ? renderPass(true, width, height) : null;
    if (back) copier.paint(ctx);
    drawTextLayers(width, height);
    if (!useGl) drawPass2d(ctx, state.shapes, width, height, true);
    if (front) {
      copier.read(gl, front, height);
      copier.paint(ctx);
    }
  }
  releaseRetired();
  drawShapeGuide(width, height);
  if (drawWatcher) drawWatcher();
}
