// An image layer wherever the code meets a graphic layer: it has no radius, colour or outline, so
// every place that measures, draws, copies or reads graphic layers must take it by its drawn box
// (or leave it to the picture pass) and never read the kinds' fields.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as THREE from 'three';
import { outlineOf, outlineExtent } from '../src/render/outlines.js';
import { meshOf } from '../src/render/meshes.js';
import { drawPass2d } from '../src/render/paths2d.js';
import { centreSelected } from '../src/model/align.js';
import { defaultProject, duplicateLayer, nudgeLayer, DUPLICATE_OFFSET } from '../src/model/document.js';
import { hitShape, snappedPosition } from '../src/model/drag.js';
import { imageBox } from '../src/model/images.js';
import { readProjectRecord } from '../src/model/record.js';
import { effectiveCanvas } from '../src/model/document.js';

const CANVAS = { width: 1200, height: 630 };
const HASH = 'ef'.repeat(32);
// Deliberately without radius, colour, angle or thickness: reading one of them is a fault.
const picture = (change = {}) => ({
  id: 4, type: 'image', image: HASH, naturalWidth: 400, naturalHeight: 200, width: 300,
  opacity: 100, flipX: false, posX: 0, posY: 0, visible: true, isFront: false, ...change,
});

// [layer, its box relative to the anchor, y up: minX, maxX, minY, maxY]
const EXTENTS = [
  [picture(), [-150, 150, -75, 75]],
  // An odd width: the box is still centred on the anchor, on half pixels.
  [picture({ width: 301, naturalWidth: 301, naturalHeight: 101 }), [-150.5, 150.5, -50.5, 50.5]],
  // Tall, and mirrored: a flip draws the same box.
  [picture({ width: 100, naturalWidth: 1000, naturalHeight: 3000, flipX: true }), [-50, 50, -150, 150]],
  // A cover of a wide photo overhangs the canvas on both sides.
  [picture({ width: 2520, naturalWidth: 2000, naturalHeight: 500 }), [-1260, 1260, -315, 315]],
  // The placeholder's square of a record whose sizes could not be read.
  [picture({ image: '', width: 200, naturalWidth: 200, naturalHeight: 200 }), [-100, 100, -100, 100]],
];

test('an image\'s extent is its drawn box, the same box hit testing and drawing use', () => {
  for (const [layer, [minX, maxX, minY, maxY]] of EXTENTS) {
    const what = JSON.stringify([layer.width, layer.naturalWidth, layer.naturalHeight]);
    assert.deepEqual(outlineExtent(layer), { minX, maxX, minY, maxY }, what);
    const moved = { ...layer, posX: 37, posY: -12 };
    const box = imageBox(moved, CANVAS.width, CANVAS.height);
    const anchor = { x: CANVAS.width / 2 + 37, y: CANVAS.height / 2 + 12 };
    assert.deepEqual([box.x, box.x + box.w, box.y, box.y + box.h],
      [anchor.x + minX, anchor.x + maxX, anchor.y - maxY, anchor.y - minY], what);
  }
});

// [layer, axis, position afterwards]: the box's centre ends on the canvas centre line.
const CENTRING = [
  [picture({ posX: -311, posY: 97 }), 'horizontal', [0, 97]],
  [picture({ posX: -311, posY: 97 }), 'vertical', [-311, 0]],
  [picture({ width: 301, naturalWidth: 301, naturalHeight: 101, posX: 5, posY: -3 }), 'horizontal', [0, -3]],
  [picture({ width: 2520, naturalWidth: 2000, naturalHeight: 500, posX: 900, posY: 400 }), 'vertical', [900, 0]],
  [picture({ flipX: true, isFront: true, visible: false, posX: 12, posY: 8 }), 'horizontal', [0, 8]],
];

test('centring an image layer by its drawn box', () => {
  for (const [layer, axis, expected] of CENTRING) {
    const doc = defaultProject();
    doc.shapes = [doc.shapes[0], layer];
    doc.activeLayerType = 'shape';
    doc.activeLayerId = layer.id;
    assert.equal(centreSelected(doc, axis, CANVAS, outlineExtent), true);
    assert.deepEqual([layer.posX, layer.posY], expected, `${axis} ${JSON.stringify(layer)}`);
    const box = imageBox(layer, CANVAS.width, CANVAS.height);
    if (axis === 'horizontal') assert.equal(box.x + box.w / 2, CANVAS.width / 2);
    else assert.equal(box.y + box.h / 2, CANVAS.height / 2);
    assert.ok(!('radius' in layer) && !('color' in layer), 'no kind fields added');
  }
});

test('no outline, mesh or 2D path for an image: the picture pass draws it', () => {
  assert.equal(outlineOf(picture()), null);
  assert.equal(meshOf(THREE, picture(), 0), null);
  // The 2D fallback fills the kinds around it and nothing for the picture.
  const fills = [];
  const ctx = new Proxy({}, {
    get: (target, name) => (name === 'fill' ? () => fills.push(target.fillStyle) : target[name] ?? (() => {})),
    set: (target, name, value) => { target[name] = value; return true; },
  });
  const circle = { id: 1, type: 'circle', radius: 50, color: '#10b981', posX: 0, posY: 0, visible: true, isFront: false };
  drawPass2d(ctx, [circle, picture(), { ...circle, id: 2, color: '#f43f5e' }], 1200, 630, false);
  assert.deepEqual(fills, ['#10b981', '#f43f5e']);
});

test('duplicating, nudging, hitting and snapping an image keep its own fields and use its box', () => {
  const doc = defaultProject();
  doc.shapes.push(picture({ flipX: true, opacity: 40, posX: 100, posY: 50 }));
  doc.activeLayerType = 'shape';
  doc.activeLayerId = 4;
  assert.equal(duplicateLayer(doc), true);
  const copy = doc.shapes.at(-1);
  assert.deepEqual(copy, picture({ id: 5, flipX: true, opacity: 40, posX: 100 + DUPLICATE_OFFSET, posY: 50 - DUPLICATE_OFFSET }));
  assert.equal(nudgeLayer(doc, -3, 2), true);
  assert.deepEqual([copy.posX, copy.posY], [117, 32]);
  // The copy's box 567..867 x 208..358 (y down): hit on its corner, missed a pixel outside, where
  // the kinds' 40 px grab disc around the anchor would still reach.
  const box = imageBox(copy, CANVAS.width, CANVAS.height);
  assert.deepEqual(box, { x: 567, y: 208, w: 300, h: 150 });
  assert.equal(hitShape([copy], 567, 208, 1200, 630), copy);
  assert.equal(hitShape([copy], 717, 359, 1200, 630), null);
  assert.equal(hitShape([copy], 566, 283, 1200, 630), null);
  // Snapping on release takes the anchor to the grid, as for every graphic layer.
  const grid = effectiveCanvas({ canvasWidth: '1200', canvasHeight: '630', gridDivX: '12', gridDivY: '6' });
  assert.deepEqual(snappedPosition(copy, grid), { posX: 100, posY: 0 });
});

test('a stored image layer is read without the kinds\' fields, in the document and in every snapshot', () => {
  const layer = picture({ isFront: true, opacity: 55 });
  const { doc, history } = readProjectRecord({
    shapes: [layer],
    historyStack: [{ layers: [], shapes: [layer, { ...layer, id: 9, radius: 'x', color: 'red' }] }],
  });
  assert.deepEqual(doc.shapes, [layer]);
  assert.deepEqual(history.historyStack[0].shapes[0], layer);
  // Unknown fields travel as they are (as for every kind), and are never read as the kinds' ones.
  assert.deepEqual(history.historyStack[0].shapes[1], { ...layer, id: 9, radius: 'x', color: 'red' });
});

// A turned picture (`rotation`, degrees counter-clockwise as seen, as a line's angle): its handles'
// frame, what a press hits, the box centring and guides measure, and how a record gives the turn.
test('a turned image: frame, hit, extent and reading all turn with it', async () => {
  const { frameOf, frameExtent, handlesOf, ruleOf, cornersOf } = await import('../src/model/handles.js');
  const near = (a, b, what) => assert.ok(Math.abs(a - b) < 1e-6, `${what}: ${a} vs ${b}`);
  // 300 x 150 drawn, anchor at the canvas centre (600, 315).
  const upright = picture();
  const quarter = picture({ rotation: 90 });
  const rule = ruleOf('shape', quarter);
  assert.deepEqual([rule.size, rule.turn], ['width', 'rotation']);
  // Upright, the frame is the drawn box; a quarter turn stands it on end.
  const boxOf = (layer) => frameExtent(frameOf('shape', layer, CANVAS));
  [['upright', upright, [450, 750, 240, 390]], ['quarter', quarter, [525, 675, 165, 465]]].forEach(([what, layer, box]) => {
    const e = boxOf(layer);
    [e.minX, e.maxX, e.minY, e.maxY].forEach((v, i) => near(v, box[i], `${what} ${i}`));
  });
  // Turned counter-clockwise: the picture's top-left corner goes to the bottom left on the screen.
  const [nw] = cornersOf(frameOf('shape', quarter, CANVAS));
  near(nw.x, 525, 'nw x');
  near(nw.y, 465, 'nw y');
  // Its handles: four corners and the rotation handle.
  assert.deepEqual(handlesOf(frameOf('shape', quarter, CANVAS), rule, 1).map((h) => h.action),
    ['resize', 'resize', 'resize', 'resize', 'turn']);
  // What a press takes: [x, y, upright hit, quarter-turn hit].
  const PRESSES = [[740, 315, true, false], [600, 460, false, true], [600, 315, true, true], [524, 315, true, false],
    [525, 465, false, true], [760, 315, false, false]];
  for (const [x, y, up, turned] of PRESSES) {
    assert.equal(Boolean(hitShape([upright], x, y, CANVAS.width, CANVAS.height)), up, `upright at ${x},${y}`);
    assert.equal(Boolean(hitShape([quarter], x, y, CANVAS.width, CANVAS.height)), turned, `quarter at ${x},${y}`);
  }
  // Centring and guides measure the turned box: 45 degrees reaches (150 + 75) / sqrt 2 each way.
  const e = outlineExtent(picture({ rotation: 45 }));
  near(e.maxX, 225 / Math.SQRT2, 'maxX at 45');
  near(e.maxY, 225 / Math.SQRT2, 'maxY at 45');
  // Reading: whole degrees in [0, 360); a record without a turn stays without one.
  const read = (rotation) => readProjectRecord({ shapes: [picture({ rotation })] }).doc.shapes[0].rotation;
  assert.deepEqual([90, 450, -90, 12.4, '30deg', 'x', null].map(read), [90, 90, 270, 12, 30, 0, 0]);
  assert.equal(Object.hasOwn(readProjectRecord({ shapes: [picture()] }).doc.shapes[0], 'rotation'), false);
});
