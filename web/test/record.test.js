import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readProjectRecord, parseProjectRecord } from '../src/model/record.js';
import { validRecords, namedRecords, mutants } from '../../tests/cases/saved-records.mjs';

const TEXT = {
  id: 1, text: 'A', fontFamily: "'Oswald', sans-serif", fontSize: 32, textColor: '#ffffff', isBold: false,
  isItalic: false, isUnderline: false, posX: 0, posY: 0, visible: true,
};
const SHAPE = { id: 1, type: 'circle', radius: 100, color: '#3b82f6', posX: 0, posY: 0, visible: true, isFront: false };

const readText = (change) => readProjectRecord({ layers: [{ ...TEXT, ...change }] }).doc.layers[0];
const readShape = (change) => readProjectRecord({ shapes: [{ ...SHAPE, ...change }] }).doc.shapes[0];

test('records the page writes are taken over exactly as stored', () => {
  for (const text of validRecords()) {
    const record = JSON.parse(text);
    const { doc, history, fields } = readProjectRecord(record);
    // An empty width text is not taken over: the field keeps its own.
    const expected = Object.fromEntries(Object.entries(record).filter(([, value]) => value !== ''));
    assert.deepEqual({ ...doc, ...history, ...fields }, expected);
  }
});

test('text-layer fields of the wrong type read as typed entries would', () => {
  const cases = [
    // [stored change, expected change]
    [{ posX: 'abc', posY: '12px' }, { posX: 0, posY: 12 }],
    [{ posX: -52.5, posY: 1e308 }, { posX: -52, posY: 1 }],
    [{ fontSize: '9'.repeat(400) }, { fontSize: 20 }],
    [{ fontSize: null }, { fontSize: 20 }],
    [{ text: 5 }, { text: '5' }],
    [{ text: { toString: 'x' } }, { text: '' }],
    [{ textColor: 5 }, { textColor: '#000000' }],
    [{ textColor: '#ABCDEF' }, { textColor: '#ABCDEF' }],
    [{ textColor: '#abc' }, { textColor: '#000000' }],
    [{ fontFamily: ['serif'] }, { fontFamily: "'Oswald', sans-serif" }],
    [{ isBold: 'yes', visible: 0 }, { isBold: true, visible: false }],
    [{ bounds: { minX: 1, maxX: 2, minY: 3, maxY: 4 } }, { bounds: { minX: 1, maxX: 2, minY: 3, maxY: 4 } }],
  ];
  for (const [change, expected] of cases) {
    assert.deepEqual(readText(change), { ...TEXT, ...expected }, JSON.stringify(change));
  }
  for (const bounds of ['wide', null, { minX: 1 }, { minX: 1, maxX: 2, minY: 3, maxY: '4' }]) {
    assert.equal(Object.hasOwn(readText({ bounds }), 'bounds'), false, JSON.stringify(bounds));
  }
});

test('graphic-layer fields of the wrong type read as the card would show them', () => {
  const cases = [
    [{ type: 'constructor' }, { type: 'circle' }],
    [{ type: 'toString' }, { type: 'circle' }],
    [{ type: 7 }, { type: 'circle' }],
    [{ type: 'line', radius: 'big', angle: {}, thick: [] }, { type: 'line', radius: 10, angle: 0, thick: 5 }],
    [{ type: 'sector', angle: '45deg' }, { type: 'sector', angle: 45 }],
    [{ color: 5 }, { color: '#000000' }],
    [{ isFront: 1 }, { isFront: true }],
  ];
  for (const [change, expected] of cases) {
    assert.deepEqual(readShape(change), { ...SHAPE, ...expected }, JSON.stringify(change));
  }
  // Optional fields stay absent where they were.
  assert.deepEqual(Object.keys(readShape({})), Object.keys(SHAPE));
});

test('a "__proto__" field never becomes a prototype; other extra fields are kept', () => {
  const { project } = parseProjectRecord(
    '{"shapes":[{"__proto__":{"type":"x","radius":"y"},"id":1,"type":"ring","extra":[1]}]}');
  const shape = project.doc.shapes[0];
  assert.equal(Object.getPrototypeOf(shape), Object.prototype);
  assert.equal(Object.hasOwn(shape, '__proto__'), false);
  assert.deepEqual(shape.extra, [1]);
  assert.equal(shape.type, 'ring');
});

test('ids that cannot be read are given fresh ones; selection reads as the page can use it', () => {
  const { doc } = readProjectRecord({
    layers: [{ ...TEXT, id: 'x' }, { ...TEXT, id: 4 }, { ...TEXT, id: '2' }, { ...TEXT, id: -1 },
      { ...TEXT, id: 2 ** 53 - 1 }, { ...TEXT, id: 1.5 }],
    activeLayerType: 5, activeLayerId: {},
  });
  assert.deepEqual(doc.layers.map((l) => l.id), [5, 4, 2, 6, 7, 8]);
  assert.deepEqual([doc.activeLayerType, doc.activeLayerId], ['text', 1]);
});

test('snapshots are read by the same rules; their field texts come back as texts', () => {
  const snapshot = { layers: [{ ...TEXT, posX: 'abc' }], shapes: [{ ...SHAPE, type: '__proto__' }],
    activeLayerType: 'shape', activeLayerId: 1, canvasWidth: 640, canvasHeight: null, bgColor: 'red', gridDivX: {} };
  const { history } = readProjectRecord({ historyStack: [snapshot] });
  assert.deepEqual(history, {
    historyIndex: 0,
    historyStack: [{
      layers: [{ ...TEXT, posX: 0 }], shapes: [{ ...SHAPE }], activeLayerType: 'shape', activeLayerId: 1,
      canvasWidth: '640', canvasHeight: '630', bgColor: '#0f172a',
    }],
  });
});

test('unusable structures are refused with the reason; nothing throws', () => {
  const reasons = {
    'not JSON': /JSON/, 'an empty record': /neither layers nor history/, 'a number': /a number/, 'a list': /a list/,
    null: /null/, 'layers as a text': /layers is not a list/, 'a null layer': /layers\[0\] is not a record/,
    'a snapshot without its lists': /historyStack\[0\]\.layers is not a list/,
  };
  for (const [name, text] of namedRecords()) {
    const result = parseProjectRecord(text);
    if (Object.hasOwn(reasons, name)) assert.match(String(result.error), reasons[name], name);
  }
  for (const text of mutants(7, 500)) {
    const result = parseProjectRecord(text);
    assert.ok(result.project || result.error instanceof Error);
  }
});
