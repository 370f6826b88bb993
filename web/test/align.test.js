import { test } from 'node:test';
import assert from 'node:assert/strict';
import { centreSelected, textExtent } from '../src/model/align.js';
import { outlineExtent } from '../src/render/outlines.js';
import { defaultProject } from '../src/model/document.js';

const CANVAS = { width: 1200, height: 630 };
const near = (actual, expected, what) => assert.ok(Math.abs(actual - expected) < 1e-9, `${what}: ${actual} != ${expected}`);

// [shape, its box relative to the anchor (y up), or null]
const R = 100;
const SIN54 = Math.sin((54 * Math.PI) / 180);
const COS18 = Math.cos((18 * Math.PI) / 180);
const EXTENTS = [
  [{ type: 'circle', radius: R }, [-R, R, -R, R]],
  [{ type: 'rect', radius: R }, [-R, R, -R, R]],
  [{ type: 'ring', radius: R }, [-R, R, -R, R]],
  [{ type: 'triangle', radius: R }, [-R, R, -R * Math.sqrt(3) / 2, R * Math.sqrt(3) / 2]],
  // Points down: the lowest point straight below the anchor, the two upper points at 54 and 126 deg.
  [{ type: 'star', radius: R }, [-R * COS18, R * COS18, -R, R * SIN54]],
  // A sector's box holds its centre and the arc.
  [{ type: 'sector', radius: R, angle: 90 }, [0, R, 0, R]],
  [{ type: 'sector', radius: R, angle: -90 }, [0, R, -R, 0]],
  [{ type: 'sector', radius: R, angle: 180 }, [-R, R, 0, R]],
  [{ type: 'line', radius: R, thick: 10 }, [0, 2 * R, -5, 5]],
  [{ type: 'line', radius: R, angle: 90, thick: 10 }, [-5, 5, 0, 2 * R]],
  [{ type: 'line', radius: R, angle: 180 }, [-2 * R, 0, -2.5, 2.5]],
  [{ type: 'hexagon', radius: R }, null],
];

test('the box each kind of outline covers', () => {
  for (const [shape, expected] of EXTENTS) {
    const extent = outlineExtent(shape);
    const what = `${shape.type} ${shape.angle ?? ''}`;
    if (expected === null) {
      assert.equal(extent, null, what);
      continue;
    }
    ['minX', 'maxX', 'minY', 'maxY'].forEach((side, i) => near(extent[side], expected[i], `${what} ${side}`));
  }
});

// [selected layer, axis, position afterwards]
const CENTRING = [
  [{ type: 'circle', radius: 150, posX: -250, posY: 50 }, 'horizontal', [0, 50]],
  [{ type: 'circle', radius: 150, posX: -250, posY: 50 }, 'vertical', [-250, 0]],
  // The star's box reaches 160 below its anchor and 129.4 above: its centre lies 15.3 below.
  [{ type: 'star', radius: 160, posX: 250, posY: -80 }, 'vertical', [250, 15]],
  [{ type: 'star', radius: 160, posX: 250, posY: -80 }, 'horizontal', [0, -80]],
  [{ type: 'line', radius: 150, angle: 90, thick: 2, posX: 7, posY: 7 }, 'vertical', [7, -150]],
  [{ type: 'line', radius: 150, thick: 2, posX: 7, posY: 7 }, 'horizontal', [-150, 7]],
  [{ type: 'sector', radius: 101, angle: 90, posX: 0, posY: 0 }, 'horizontal', [-50, 0]], // -50.5 rounds up
  [{ type: 'hexagon', radius: 100, posX: 30, posY: 40 }, 'horizontal', [0, 40]],
];

test('centring a graphic layer by its outline', () => {
  for (const [shape, axis, expected] of CENTRING) {
    const doc = defaultProject();
    doc.shapes = [{ id: 4, visible: true, isFront: false, ...shape }];
    doc.activeLayerType = 'shape';
    doc.activeLayerId = 4;
    assert.equal(centreSelected(doc, axis, CANVAS, outlineExtent), true);
    assert.deepEqual([doc.shapes[0].posX, doc.shapes[0].posY], expected, `${shape.type} ${axis}`);
  }
});

// A text layer drawn at (posX, posY) of a canvas: its bounds as the compositor leaves them.
function drawnText(posX, posY, canvas, box = { left: 80, right: 80, up: 20, down: 20 }) {
  const x = canvas.width / 2 + posX;
  const y = canvas.height / 2 - posY;
  return { id: 1, visible: true, posX, posY,
    bounds: { minX: x - box.left, maxX: x + box.right, minY: y - box.up, maxY: y + box.down } };
}

test('centring a text layer by its drawn box', () => {
  const cases = [
    // [layer, canvas, axis, position afterwards]
    [drawnText(-300, 100, CANVAS), CANVAS, 'horizontal', [0, 100]],
    [drawnText(-300, 100, CANVAS), CANVAS, 'vertical', [-300, 0]],
    // With an odd width the centre falls on a half pixel, where position 0 already stands.
    [drawnText(33, 0, { width: 1201, height: 631 }), { width: 1201, height: 631 }, 'horizontal', [0, 0]],
    // A box that is not centred on its anchor is centred by the box.
    [drawnText(0, 0, CANVAS, { left: 100, right: 60, up: 10, down: 30 }), CANVAS, 'horizontal', [20, 0]],
    [drawnText(0, 0, CANVAS, { left: 100, right: 60, up: 10, down: 30 }), CANVAS, 'vertical', [0, 10]],
    // Hidden or never drawn: by the anchor.
    [{ ...drawnText(0, 0, CANVAS, { left: 100, right: 60, up: 10, down: 30 }), visible: false, posX: 9 }, CANVAS, 'horizontal', [0, 0]],
    [{ id: 1, visible: true, posX: 12, posY: 34 }, CANVAS, 'vertical', [12, 0]],
  ];
  for (const [layer, canvas, axis, expected] of cases) {
    const doc = defaultProject();
    doc.layers = [layer];
    doc.activeLayerId = 1;
    assert.equal(centreSelected(doc, axis, canvas, () => assert.fail('no outline for text')), true);
    assert.deepEqual([layer.posX, layer.posY], expected, JSON.stringify(layer.bounds));
  }
  assert.equal(textExtent({ visible: true, posX: 0, posY: 0 }, CANVAS), null);
});

test('nothing selected or an unknown axis changes nothing', () => {
  const doc = defaultProject();
  doc.activeLayerType = 'shape';
  doc.activeLayerId = 9;
  assert.equal(centreSelected(doc, 'horizontal', CANVAS, outlineExtent), false);
  doc.activeLayerId = 1;
  assert.equal(centreSelected(doc, 'diagonal', CANVAS, outlineExtent), false);
  assert.deepEqual(doc.shapes.map((s) => [s.posX, s.posY]), [[-250, 50], [250, -80]]);
});
