import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  makeSnapshot, pushSnapshot, canUndo, canRedo, snapshotFieldTexts, keepSnapshotRange, snapshotText,
} from '../src/model/history.js';
import { defaultProject, DEFAULT_FIELDS } from '../src/model/document.js';

const emptyHistory = () => ({ historyStack: [], historyIndex: -1 });
const marker = (n) => ({ mark: n });

test('a snapshot holds the document and canvas fields in order, but not the file name', () => {
  const doc = defaultProject();
  doc.layers[0].bounds = { minX: 1.5, maxX: 2.25, minY: 3, maxY: 4 };
  const snap = makeSnapshot(doc, { ...DEFAULT_FIELDS, canvasWidth: '' });
  assert.deepEqual(Object.keys(snap), [
    'layers', 'shapes', 'activeLayerType', 'activeLayerId',
    'canvasWidth', 'canvasHeight', 'bgColor', 'gridDivX', 'gridDivY',
  ]);
  assert.equal(snap.canvasWidth, '');
  assert.deepEqual(snap.layers, doc.layers);
  assert.deepEqual(snap.shapes, doc.shapes);
});

test('a snapshot shares no record with the document, in either direction', () => {
  const doc = defaultProject();
  const snap = makeSnapshot(doc, DEFAULT_FIELDS);
  doc.layers[0].text = 'edited later';
  doc.shapes.push({ id: 3 });
  assert.equal(snap.layers[0].text, 'INTEGRATED ENGINE');
  assert.equal(snap.shapes.length, 2);
  snap.layers[1].posX = 99;
  assert.equal(doc.layers[1].posX, 0);
});

test('recording after undo cuts the redo branch; equal snapshots are all kept', () => {
  const hist = emptyHistory();
  for (const n of [0, 1, 2, 3]) pushSnapshot(hist, marker(n));
  assert.equal(hist.historyIndex, 3);
  hist.historyIndex = 1; // two undos
  pushSnapshot(hist, marker('new'));
  assert.deepEqual(hist.historyStack, [marker(0), marker(1), marker('new')]);
  assert.equal(hist.historyIndex, 2);

  const same = marker('same');
  pushSnapshot(hist, same);
  pushSnapshot(hist, same);
  assert.equal(hist.historyStack.length, 5);
  assert.equal(hist.historyIndex, 4);
});

test('a loaded history without an index is replaced whole by the next record', () => {
  const hist = { historyStack: [marker(0), marker(1)], historyIndex: -1 };
  pushSnapshot(hist, marker('new'));
  assert.deepEqual(hist, { historyStack: [marker('new')], historyIndex: 0 });
});

test('undo and redo availability follows the index', () => {
  const cases = [
    // [snapshots, index, canUndo, canRedo]
    [0, -1, false, false], // before the first record
    [1, 0, false, false], // fresh start
    [2, 1, true, false], // after one change
    [2, 0, false, true], // after its undo
    [3, 1, true, true],
    [2, -1, false, true], // loaded without historyIndex
  ];
  for (const [count, historyIndex, undo, redo] of cases) {
    const hist = { historyStack: Array.from({ length: count }, (_, i) => marker(i)), historyIndex };
    assert.equal(canUndo(hist), undo, `undo with ${count} at ${historyIndex}`);
    assert.equal(canRedo(hist), redo, `redo with ${count} at ${historyIndex}`);
  }
});

test('restored field texts: grid divisions fall back to "12", width and height stay as stored', () => {
  const base = { canvasWidth: '', canvasHeight: '630px', bgColor: '#abcdef' };
  const cases = [
    [{ gridDivX: '7', gridDivY: '3' }, '7', '3'],
    [{ gridDivX: '', gridDivY: '' }, '12', '12'],
    [{}, '12', '12'],
    [{ gridDivX: null, gridDivY: null }, '12', '12'],
    [{ gridDivX: '0', gridDivY: 'x' }, '0', 'x'], // texts, not numbers: kept as typed
  ];
  for (const [grid, x, y] of cases) {
    assert.deepEqual(snapshotFieldTexts({ ...base, ...grid }),
      { canvasWidth: '', canvasHeight: '630px', bgColor: '#abcdef', gridDivX: x, gridDivY: y });
  }
});

test('keeping a range of snapshots moves the index with it', () => {
  const hist = { historyStack: [0, 1, 2, 3, 4, 5].map(marker), historyIndex: 4 };
  keepSnapshotRange(hist, { start: 3, end: 6 });
  assert.deepEqual(hist, { historyStack: [3, 4, 5].map(marker), historyIndex: 1 });
});

test('a snapshot keeps the JSON text it was made from, equal to serialising it', () => {
  const doc = { ...defaultProject() };
  doc.layers[0].bounds = { minX: 0.1 + 0.2, maxX: -0, minY: 1e21, maxY: NaN };
  doc.layers[1].extra = undefined;
  const snapshot = makeSnapshot(doc, DEFAULT_FIELDS);
  assert.equal(snapshotText(snapshot), JSON.stringify(snapshot));
  for (const entry of [null, 5, 'text', undefined]) assert.equal(snapshotText(entry), JSON.stringify(entry));
});
