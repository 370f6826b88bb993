import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  frameOf, cornersOf, frameExtent, handlesOf, hitHandle, resizedSize, turnedAngle, ruleOf, steppedSize, HANDLE_HIT,
} from '../src/model/handles.js';
import { guideLines, guidedShift, layerBoxes } from '../src/model/smartguides.js';
import { steppedZoom, scrollKeeping, wheelStep, zoomText } from '../src/model/zoom.js';

const CANVAS = { width: 1200, height: 630 };
const near = (a, b, what) => assert.ok(Math.abs(a - b) < 1e-6, `${what}: ${a} vs ${b}`);
const shape = (type, more = {}) => ({ id: 1, type, radius: 100, posX: 0, posY: 0, visible: true, ...more });

test('frames reach as far as each kind is drawn, around the anchor', () => {
  const cases = [
    // kind, fields, [minX, maxX, minY, maxY] of the frame on the canvas (anchor at 600, 315)
    ['circle', {}, [500, 700, 215, 415]],
    ['rect', { posX: 100, posY: 50 }, [600, 800, 165, 365]],
    ['triangle', {}, [500, 700, 315 - 86.6025403784, 315 + 86.6025403784]],
    // The star's lowest point lies a radius below the anchor, its top two points at sin 54 deg.
    ['star', {}, [600 - 95.1056516295, 600 + 95.1056516295, 315 - 80.9016994375, 415]],
    // A quarter sector runs from the anchor right and up.
    ['sector', { angle: 90 }, [600, 700, 215, 315]],
    ['sector', { angle: -90 }, [600, 700, 315, 415]],
    ['sector', { angle: 400 }, [500, 700, 215, 415]],
    // A line runs 2r right of its start point, its thickness across (5 where missing).
    ['line', { thick: 10 }, [600, 800, 310, 320]],
    ['line', {}, [600, 800, 312.5, 317.5]],
  ];
  for (const [type, fields, [minX, maxX, minY, maxY]] of cases) {
    const extent = frameExtent(frameOf('shape', shape(type, fields), CANVAS));
    near(extent.minX, minX, `${type} minX`);
    near(extent.maxX, maxX, `${type} maxX`);
    near(extent.minY, minY, `${type} minY`);
    near(extent.maxY, maxY, `${type} maxY`);
  }
  // A turned line turns its frame about its start point: 90 deg points it straight up.
  const up = frameExtent(frameOf('shape', shape('line', { angle: 90, thick: 10 }), CANVAS));
  [[up.minX, 595], [up.maxX, 605], [up.minY, 115], [up.maxY, 315]].forEach(([a, b], i) => near(a, b, `turned ${i}`));
  // A text layer's frame is its box of the last draw; none before one, or when hidden.
  const text = { posX: 0, posY: -40, visible: true, bounds: { minX: 300, maxX: 900, minY: 320, maxY: 390 } };
  assert.deepEqual(frameExtent(frameOf('text', text, CANVAS)), text.bounds);
  assert.equal(frameOf('text', { ...text, bounds: undefined }, CANVAS), null);
  assert.equal(frameOf('shape', shape('circle', { visible: false }), CANVAS), null);
  assert.equal(frameOf('shape', shape('blob'), CANVAS), null);
});

test('handles: four corners, a rotation handle only where the kind turns, hit within 12 CSS px', () => {
  const circle = shape('circle');
  const rule = ruleOf('shape', circle);
  const frame = frameOf('shape', circle, CANVAS);
  // At half zoom a CSS pixel is two canvas pixels.
  const handles = handlesOf(frame, rule, 0.5);
  assert.deepEqual(handles.map((h) => [h.name, h.x, h.y, h.cursor]), [
    ['nw', 500, 215, 'nwse-resize'], ['ne', 700, 215, 'nesw-resize'],
    ['se', 700, 415, 'nwse-resize'], ['sw', 500, 415, 'nesw-resize'],
  ]);
  const reach = HANDLE_HIT / 2 / 0.5;
  assert.equal(hitHandle(handles, 700 + reach, 415 - reach, 0.5)?.name, 'se');
  assert.equal(hitHandle(handles, 700 + reach + 0.5, 415, 0.5), null);
  assert.equal(hitHandle(handles, 600, 315, 0.5), null);
  // Overlapping squares (a tiny layer): the nearest corner wins.
  const tiny = handlesOf(frameOf('shape', shape('rect', { radius: 3 }), CANVAS), rule, 1);
  assert.equal(hitHandle(tiny, 604, 318, 1)?.name, 'se');

  const line = shape('line', { angle: 0, thick: 10 });
  const lineHandles = handlesOf(frameOf('shape', line, CANVAS), ruleOf('shape', line), 1);
  const turn = lineHandles.find((h) => h.action === 'turn');
  // 30 CSS px above the middle of its top edge, hanging from it.
  assert.deepEqual([turn.x, turn.y, turn.from], [700, 280, { x: 700, y: 310 }]);
  assert.equal(ruleOf('text', {}).turn, null);
  assert.equal(handlesOf(frame, rule, 1).some((h) => h.action === 'turn'), false);
});

test('a corner drag scales the size along the line from the pivot, aspect kept, whole and at least 1', () => {
  const pivot = { x: 600, y: 315 };
  const press = { x: 700, y: 415 };
  const cases = [
    [{ x: 750, y: 465 }, 150],      // half as far again
    [{ x: 750, y: 415 }, 125],      // sideways counts by its share along the diagonal
    [{ x: 700, y: 415 }, 100],      // the press itself changes nothing
    [{ x: 600, y: 315 }, 1],        // onto the pivot: the smallest size
    [{ x: 500, y: 215 }, 1],        // past it
  ];
  for (const [point, size] of cases) assert.equal(resizedSize(100, pivot, press, point, 1), size, JSON.stringify(point));
  assert.equal(resizedSize(65, pivot, press, { x: 800, y: 515 }), 130);
  assert.equal(resizedSize(40, pivot, pivot, { x: 0, y: 0 }), 40);
  assert.equal(steppedSize(5, -10, 1), 1);
  assert.equal(steppedSize('20', 10), 30);
});

test('turning: the angle follows the pointer about the pivot, counter-clockwise as seen, in [0, 360)', () => {
  const pivot = { x: 600, y: 315 };
  const right = { x: 700, y: 315 };
  const cases = [
    [0, { x: 600, y: 215 }, 0, 90],     // a quarter turn up: counter-clockwise
    [0, { x: 600, y: 415 }, 0, 270],    // down: clockwise, kept in [0, 360)
    [350, { x: 600, y: 215 }, 0, 80],
    [0, { x: 700, y: 290 }, 0, 14],     // whole degrees
    [0, { x: 700, y: 290 }, 15, 15],    // Shift: steps of 15
    [undefined, { x: 500, y: 315 }, 0, 180],
  ];
  for (const [start, point, step, angle] of cases) {
    assert.equal(turnedAngle(start, pivot, right, point, step), angle, `${start} -> ${JSON.stringify(point)}`);
  }
});

test('smart guides: the nearest of edge or centre to a line within reach, per axis', () => {
  const boxes = [{ minX: 100, maxX: 300, minY: 50, maxY: 150 }];
  const lines = guideLines(CANVAS, boxes);
  assert.deepEqual(lines, { x: [0, 100, 200, 300, 600, 1200], y: [0, 50, 100, 150, 315, 630] });
  const cases = [
    // moving box -> {dx, dy, x, y}
    [{ minX: 495, maxX: 703, minY: 400, maxY: 420 }, { dx: 1, dy: 0, x: 600, y: null }],   // centre to the canvas's
    [{ minX: 304, maxX: 404, minY: 146, maxY: 246 }, { dx: -4, dy: 4, x: 300, y: 150 }],   // edges to another layer's edges
    [{ minX: 307, maxX: 407, minY: 400, maxY: 500 }, { dx: 0, dy: 0, x: null, y: null }],  // 7 px off: out of reach
    [{ minX: 1190, maxX: 1196, minY: -3, maxY: 3 }, { dx: 4, dy: 0, x: 1200, y: 0 }],      // the canvas's own edges
  ];
  for (const [box, expected] of cases) assert.deepEqual(guidedShift(box, lines, 6), expected, JSON.stringify(box));
  // The other visible layers of both kinds, the moving one and hidden ones left out.
  const moving = shape('circle');
  const doc = {
    layers: [{ visible: true, posX: 0, posY: 0, bounds: { minX: 1, maxX: 2, minY: 3, maxY: 4 } }, { visible: false, bounds: {} }],
    shapes: [moving, shape('rect', { posX: 100 })],
  };
  assert.deepEqual(layerBoxes(doc, CANVAS, moving), [{ minX: 1, maxX: 2, minY: 3, maxY: 4 }, { minX: 600, maxX: 800, minY: 215, maxY: 415 }]);
});

test('zoom: steps from the zoom shown, the readout, the point kept under the pointer, wheel notches', () => {
  assert.equal(steppedZoom(0.755, 1), 1);
  assert.equal(steppedZoom(1, 1), 1.25);
  assert.equal(steppedZoom(1.0004, 1), 1.25);   // a hair off a step is on it
  assert.equal(steppedZoom(0.755, -1), 0.75);
  assert.equal(steppedZoom(8, 1), 8);
  assert.equal(steppedZoom(0.1, -1), 0.1);
  assert.equal(zoomText(0.755), '76%');
  assert.deepEqual(scrollKeeping({ x: 600, y: 315 }, 2, { x: 400, y: 300 }), { left: 800, top: 330 });
  assert.deepEqual(scrollKeeping({ x: 10, y: 10 }, 2, { x: 400, y: 300 }), { left: 0, top: 0 });
  assert.deepEqual(wheelStep(0, -86), { step: 1, rest: 0 });
  assert.deepEqual(wheelStep(0, 100), { step: -1, rest: 0 });
  assert.deepEqual(wheelStep(0, -10), { step: 0, rest: -10 });
  assert.deepEqual(wheelStep(-35, -10), { step: 1, rest: 0 });
});

test('keys: Ctrl with plus, minus or 0 zooms; ] [ resize and . , turn, Shift in larger steps', async () => {
  const { shortcutOf } = await import('../src/model/shortcuts.js');
  const key = (k, mods = {}) => ({ key: k, code: '', ctrlKey: false, shiftKey: false, altKey: false, metaKey: false, ...mods });
  const cases = [
    // As WebKitGTK reports them for X's ctrl+plus (with Shift), ctrl+equal, ctrl+minus, ctrl+0, ctrl+KP_Add.
    [key('+', { ctrlKey: true, shiftKey: true, code: 'Equal' }), { name: 'zoomIn' }],
    [key('=', { ctrlKey: true, code: 'Equal' }), { name: 'zoomIn' }],
    [key('-', { ctrlKey: true, code: 'Minus' }), { name: 'zoomOut' }],
    [key('0', { ctrlKey: true, code: 'Digit0' }), { name: 'zoomFit' }],
    [key('+', { ctrlKey: true, code: 'NumpadAdd' }), { name: 'zoomIn' }],
    [key(']'), { name: 'resize', delta: 1 }],
    [key('}', { shiftKey: true }), { name: 'resize', delta: 10 }],
    [key('['), { name: 'resize', delta: -1 }],
    [key(','), { name: 'turn', delta: 1 }],
    [key('>', { shiftKey: true }), { name: 'turn', delta: -15 }],
    [key('0'), null], [key('-'), null], [key(']', { altKey: true }), null], [key('+', { ctrlKey: true, altKey: true }), null],
  ];
  for (const [press, expected] of cases) assert.deepEqual(shortcutOf(press), expected, JSON.stringify(press));
});
