// The floor: the editor's own mesh, copy and text modules and the editor's renderer options, with
// the meshes built once per scene. Each draw is what the editor's draw would be if it could keep
// its meshes: the passes cleared once and rendered inside their boxes, read and blended through the
// band copier, the background and the text drawn in between. Bundled into the bench's page source
// (bench/lib/inject.mjs); THREE is the page's global.
import { meshOf, releaseMesh, canvasBoxOf } from '../../web/src/render/meshes.js';
import { passRect } from '../../web/src/render/surface.js';
import { createRectCopier } from '../../web/src/render/glcopy.js';
import { drawTextLayer } from '../../web/src/render/text.js';
import { effectiveCanvas } from '../../web/src/model/document.js';

const zb = (window.zb = window.zb || {});

// With `rebuild`, every draw makes the meshes of its passes anew and releases the last draw's once
// it has rendered, as the editor must: the floor plus exactly the per-draw rebuild.
zb.createFloor = (host, { rebuild = false } = {}) => {
  const THREE = window.THREE;
  const canvas = document.createElement('canvas');
  const glCanvas = document.createElement('canvas');
  host.appendChild(canvas);
  const ctx = canvas.getContext('2d');
  const renderer = new THREE.WebGLRenderer({
    canvas: glCanvas, antialias: true, alpha: true, preserveDrawingBuffer: true, depth: false, stencil: false,
  });
  renderer.setClearColor(0x000000, 0);
  renderer.autoClear = false;
  const camera = new THREE.OrthographicCamera(-600, 600, 315, -315, 1, 100);
  camera.position.set(0, 0, 50);
  const copier = createRectCopier(document);
  let surface = [-1, -1];
  let prepared = null;

  function releasePasses(passes) {
    for (const pass of passes) for (const mesh of pass.scene.children) releaseMesh(mesh);
  }

  function release() {
    if (!prepared) return;
    releasePasses(prepared.passes);
    prepared = null;
  }

  function passesOf(shapes, width, height) {
    return [false, true].map((front) => {
      const s = new THREE.Scene();
      shapes.forEach((shape, index) => {
        if (!shape.visible || Boolean(shape.isFront) !== front) return;
        const mesh = meshOf(THREE, shape, index);
        if (mesh) s.add(mesh);
      });
      const rect = s.children.length ? passRect(canvasBoxOf(THREE, s.children, width, height), width, height) : null;
      return { scene: s, rect };
    });
  }

  // Everything that depends on the scene alone: the meshes of each pass and the box it can change.
  function prepare(scene) {
    release();
    const settings = effectiveCanvas(scene.fields);
    const { width, height } = settings;
    if (surface[0] !== width || surface[1] !== height) {
      renderer.setSize(width, height);
      surface = [width, height];
    }
    camera.left = -width / 2; camera.right = width / 2; camera.top = height / 2; camera.bottom = -height / 2;
    camera.updateProjectionMatrix();
    prepared = { scene, settings, passes: passesOf(scene.shapes, width, height), layers: JSON.parse(JSON.stringify(scene.layers)) };
  }

  function renderPass(pass, height) {
    const { rect } = pass;
    if (!rect) return null;
    renderer.setScissor(rect.x, height - rect.y - rect.h, rect.w, rect.h);
    renderer.setScissorTest(true);
    renderer.clear();
    renderer.render(pass.scene, camera);
    renderer.setScissorTest(false);
    renderer.getContext().flush();
    return rect;
  }

  function draw() {
    const retired = rebuild ? prepared.passes : [];
    if (rebuild) prepared.passes = passesOf(prepared.scene.shapes, prepared.settings.width, prepared.settings.height);
    const { scene, settings: { width, height }, passes, layers } = prepared;
    const gl = renderer.getContext();
    const back = renderPass(passes[0], height);
    if (canvas.width !== width) {
      canvas.width = width;
      if (canvas.height !== height) canvas.height = height;
    } else {
      canvas.height = height;
    }
    ctx.fillStyle = scene.fields.bgColor;
    ctx.fillRect(0, 0, width, height);
    if (back) copier.read(gl, back, height);
    const front = renderPass(passes[1], height);
    if (back) copier.paint(ctx);
    for (const layer of layers) if (layer.visible) drawTextLayer(ctx, layer, width, height);
    if (front) {
      copier.read(gl, front, height);
      copier.paint(ctx);
    }
    releasePasses(retired);
  }

  return { canvas, ctx, prepare, draw, release };
};
