import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  canvasScale, clientToCanvas, hitTextLayer, hitShape, pickLayer, movedPosition, snappedPosition,
} from '../src/model/drag.js';

// Default canvas: 1200 x 630 with 12 x 12 divisions, steps 100 and 52.5.
const DEFAULT_CANVAS = { width: 1200, height: 630, divX: 12, divY: 12, stepX: 100, stepY: 52.5 };

test('release snaps the anchor to the nearest grid multiple, halves upwards, edges and beyond', () => {
  const cases = [
    // [posX, posY] -> [posX, posY]
    [[0, -40], [0, -52]], // anchor y 355 -> 367.5; 315 - 367.5 = -52.5 -> -52, not -53
    [[0, 0], [0, 0]],
    [[30, 0], [0, 0]],
    [[50, 0], [100, 0]], // 6.5 steps -> 7
    [[-650, 0], [-600, 0]], // anchor x -50: -0.5 steps rounds up to 0, the left edge
    [[-700, 0], [-700, 0]], // outside the canvas it stays outside
    [[0, 400], [0, 420]], // anchor y -85 -> -105, above the top edge
    [[640, 0], [600, 0]], // right edge x 1200
  ];
  for (const [[posX, posY], expected] of cases) {
    assert.deepEqual(snappedPosition({ posX, posY }, DEFAULT_CANVAS),
      { posX: expected[0], posY: expected[1] }, `from (${posX}, ${posY})`);
  }
});

test('a missing position counts as 0', () => {
  assert.deepEqual(snappedPosition({}, DEFAULT_CANVAS), { posX: 0, posY: 0 });
  assert.deepEqual(movedPosition({}, 2.5, 2.5), { posX: 3, posY: -2 });
});

test('each move is rounded by itself: with a factor of 1.5, right 1 then left 1 ends at 1', () => {
  const box = { left: 10, top: 20, width: 800, height: 420 };
  const scale = canvasScale(box, 1200, 630);
  assert.deepEqual(scale, { scaleX: 1.5, scaleY: 1.5 });
  assert.deepEqual(clientToCanvas(410, 230, box, scale), { x: 600, y: 315 });

  let layer = { posX: 0, posY: 0 };
  layer = movedPosition(layer, 1 * scale.scaleX, 1 * scale.scaleY); // 1.5 -> 2; posY -1.5 -> -1
  assert.deepEqual(layer, { posX: 2, posY: -1 });
  layer = movedPosition(layer, -1 * scale.scaleX, -1 * scale.scaleY); // 0.5 -> 1; posY 0.5 -> 1
  assert.deepEqual(layer, { posX: 1, posY: 1 });
});

test('text layers are hit by their box, edges included; hidden and never drawn layers are not', () => {
  const box = { minX: 100, maxX: 200, minY: 50, maxY: 80 };
  const layers = [{ id: 1, visible: true, bounds: box }];
  const cases = [
    [100, 50, 1], [200, 80, 1], [150, 65, 1],
    [99.99, 65, null], [200.01, 65, null], [150, 49.99, null], [150, 80.01, null],
  ];
  for (const [x, y, id] of cases) {
    assert.equal(hitTextLayer(layers, x, y)?.id ?? null, id, `at (${x}, ${y})`);
  }
  assert.equal(hitTextLayer([{ id: 1, visible: false, bounds: box }], 150, 65), null);
  assert.equal(hitTextLayer([{ id: 1, visible: true }], 150, 65), null);
  // Empty text: a box of zero width is hit only on its centre line.
  const empty = [{ id: 3, visible: true, bounds: { minX: 600, maxX: 600, minY: 300, maxY: 330 } }];
  assert.equal(hitTextLayer(empty, 600, 310)?.id, 3);
  assert.equal(hitTextLayer(empty, 600.5, 310), null);
});

test('an overlap picks the later entry of the list', () => {
  const layers = [
    { id: 1, visible: true, bounds: { minX: 0, maxX: 100, minY: 0, maxY: 100 } },
    { id: 2, visible: true, bounds: { minX: 50, maxX: 150, minY: 50, maxY: 150 } },
  ];
  assert.equal(hitTextLayer(layers, 75, 75).id, 2);
  assert.equal(hitTextLayer(layers, 25, 25).id, 1);
  // For graphic layers the list order decides, not the front flag.
  const shapes = [
    { id: 1, visible: true, isFront: true, radius: 100, posX: 0, posY: 0 },
    { id: 2, visible: true, isFront: false, radius: 100, posX: 0, posY: 0 },
  ];
  assert.equal(hitShape(shapes, 600, 315, 1200, 630).id, 2);
});

test('graphic layers are hit by the disc max(radius, 40) around their anchor', () => {
  const small = [{ id: 1, visible: true, radius: 3, posX: 0, posY: 0 }]; // anchor (600, 315)
  assert.equal(hitShape(small, 640, 315, 1200, 630)?.id, 1);
  assert.equal(hitShape(small, 600, 275, 1200, 630)?.id, 1);
  assert.equal(hitShape(small, 640.01, 315, 1200, 630), null);
  // A line of radius 150 starting at posX -100 (anchor x 500) reaches to x 800.
  const line = [{ id: 2, type: 'line', visible: true, radius: 150, posX: -100, posY: 0 }];
  assert.equal(hitShape(line, 510, 315, 1200, 630)?.id, 2, 'grabbed at its start');
  assert.equal(hitShape(line, 650, 315, 1200, 630)?.id, 2, 'edge of the disc');
  assert.equal(hitShape(line, 790, 315, 1200, 630), null, 'missed near its far end');
  // posY is up: a layer at posY 100 stands at canvas y 215.
  const raised = [{ id: 3, visible: true, radius: 50, posX: 0, posY: 100 }];
  assert.equal(hitShape(raised, 600, 215, 1200, 630)?.id, 3);
  assert.equal(hitShape(raised, 600, 415, 1200, 630), null);
  assert.equal(hitShape([{ ...raised[0], visible: false }], 600, 215, 1200, 630), null);
});

test('only layers of the selected kind can be picked', () => {
  const doc = {
    layers: [{ id: 1, visible: true, bounds: { minX: 500, maxX: 700, minY: 300, maxY: 330 } }],
    shapes: [{ id: 1, visible: true, radius: 10, posX: 400, posY: 0 }],
    activeLayerType: 'shape', activeLayerId: 1,
  };
  assert.equal(pickLayer(doc, 600, 315, 1200, 630), null);
  assert.equal(pickLayer({ ...doc, activeLayerType: 'text' }, 600, 315, 1200, 630), doc.layers[0]);
  assert.equal(pickLayer(doc, 1000, 315, 1200, 630), doc.shapes[0]);
  assert.equal(pickLayer({ ...doc, activeLayerType: 'neither' }, 1000, 315, 1200, 630), null);
});
