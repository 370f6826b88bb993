import { test } from 'node:test';
import assert from 'node:assert/strict';
import { shortcutOf } from '../src/model/shortcuts.js';
import { defaultProject, duplicateLayer, nudgeLayer, selectedLayer } from '../src/model/document.js';
import { readProjectFile, tooLargeReason, MAX_PROJECT_FILE_BYTES } from '../src/model/projectfile.js';

const key = (k, mods = {}) => ({ key: k, code: '', ctrlKey: false, shiftKey: false, altKey: false, metaKey: false, ...mods });
const ctrl = { ctrlKey: true };

test('key presses map to their commands', () => {
  const cases = [
    [key('z', ctrl), { name: 'undo' }],
    [key('Z', { ctrlKey: true, shiftKey: true }), { name: 'redo' }],
    [key('y', ctrl), { name: 'redo' }],
    [key('Delete'), { name: 'delete' }],
    [key('Backspace'), { name: 'delete' }],
    [key('ArrowUp'), { name: 'nudge', dx: 0, dy: 1 }],
    [key('ArrowDown', { shiftKey: true }), { name: 'nudge', dx: 0, dy: -10 }],
    [key('ArrowLeft'), { name: 'nudge', dx: -1, dy: 0 }],
    [key('ArrowRight', { shiftKey: true }), { name: 'nudge', dx: 10, dy: 0 }],
    [key('d', ctrl), { name: 'duplicate' }],
    [key('E', { ctrlKey: true, shiftKey: true }), { name: 'exportWebp' }],
    [key('J', { ctrlKey: true, shiftKey: true }), { name: 'exportJpeg' }],
    [key('j', { ctrlKey: true }), null],
    [key('e', ctrl), { name: 'exportPng' }],
    [key('s', ctrl), { name: 'save' }],
    [key('o', ctrl), { name: 'open' }],
    [key('F1'), { name: 'help' }],
    [key('/', ctrl), { name: 'help' }],
    [key('Escape'), { name: 'close' }],
    // The physical key where the layout types another script.
    [{ ...key('я', ctrl), code: 'KeyZ' }, { name: 'undo' }],
    // Not shortcuts: plain letters, Alt chords, other Ctrl chords, arrows with Ctrl.
    [key('z'), null], [key('z', { ctrlKey: true, altKey: true }), null], [key('r', ctrl), null],
    [key('ArrowUp', ctrl), null], [key('ArrowLeft', { altKey: true }), null], [key('F5'), null],
    [key('d', { ctrlKey: true, shiftKey: true }), null],
  ];
  for (const [press, expected] of cases) assert.deepEqual(shortcutOf(press), expected, JSON.stringify(press));
});

test('stacking order and alignment keys', () => {
  const shifted = { ctrlKey: true, shiftKey: true };
  const cases = [
    [key(']', ctrl), { name: 'order', move: 'forward' }],
    [key('[', ctrl), { name: 'order', move: 'backward' }],
    // Shift types the braces on US layouts, the brackets themselves on others.
    [key('}', shifted), { name: 'order', move: 'front' }],
    [key('{', shifted), { name: 'order', move: 'back' }],
    [key(']', shifted), { name: 'order', move: 'front' }],
    // A layout whose bracket keys type other characters: the physical key.
    // ... but a key that types "+" zooms, wherever it sits (German layouts).
    [{ ...key('+', ctrl), code: 'BracketRight' }, { name: 'zoomIn' }],
    [{ ...key('*', shifted), code: 'BracketRight' }, { name: 'order', move: 'front' }],
    [{ ...key('ü', ctrl), code: 'BracketLeft' }, { name: 'order', move: 'backward' }],
    [key('h', { altKey: true }), { name: 'align', axis: 'horizontal' }],
    [key('v', { altKey: true }), { name: 'align', axis: 'vertical' }],
    [{ ...key('р', { altKey: true }), code: 'KeyH' }, { name: 'align', axis: 'horizontal' }],
    // Brackets without Ctrl resize the selected layer (the handles' keys).
    [key(']'), { name: 'resize', delta: 1 }],
    // Not these: brackets with Alt, the letters without Alt or with more. [key(']', { ctrlKey: true, altKey: true }), null], [key('h', ctrl), null], [key('v'), null],
    [key('h', { altKey: true, ctrlKey: true }), null], [key('V', { altKey: true, shiftKey: true }), null],
  ];
  for (const [press, expected] of cases) assert.deepEqual(shortcutOf(press), expected, JSON.stringify(press));
});

// Every kind of layer, with the fields it carries: the copy differs from its original only in its id
// and by 20 canvas pixels right and down (posY is kept y up, so down is minus).
const SHAPE_KINDS = ['circle', 'rect', 'triangle', 'sector', 'ring', 'star', 'line'];
const DUPLICATE_CASES = [
  { name: 'text layer', kind: 'text', layer: { id: 1, text: 'A\nB', fontFamily: "'Oswald', sans-serif", fontSize: 65,
    textColor: '#f8fafc', isBold: true, isItalic: true, isUnderline: true, posX: 0, posY: -40, visible: true,
    bounds: { minX: 1, minY: 2, maxX: 3, maxY: 4 } }, at: [20, -60] },
  ...SHAPE_KINDS.map((type) => ({ name: type, kind: 'shape',
    layer: { id: 1, type, radius: 150, angle: 90, color: '#10b981', posX: -250, posY: 50, visible: true, thick: 6,
      isFront: type === 'line' }, at: [-230, 30] })),
  { name: 'a hidden layer, fractional position', kind: 'shape',
    layer: { id: 1, type: 'star', radius: 3, color: '#000000', posX: 0.5, posY: -0.25, visible: false, isFront: true },
    at: [20.5, -20.25] },
  { name: 'a record without a position (counted as 0)', kind: 'shape',
    layer: { id: 1, type: 'ring', radius: 10, color: '#000000', visible: true, isFront: false }, at: [20, -20] },
];

test('duplicate appends a copy 20 px right and down with the next free id, and selects it', () => {
  for (const c of DUPLICATE_CASES) {
    const doc = { layers: [], shapes: [], activeLayerType: c.kind, activeLayerId: 1 };
    const list = c.kind === 'shape' ? doc.shapes : doc.layers;
    list.push(structuredClone(c.layer), { ...structuredClone(c.layer), id: 7 });
    assert.equal(duplicateLayer(doc), true, c.name);
    assert.deepEqual(list.map((l) => l.id), [1, 7, 8], c.name);
    const [original, , copy] = list;
    assert.deepEqual(original, c.layer, `${c.name}: the original is untouched`);
    assert.deepEqual(copy, { ...c.layer, id: 8, posX: c.at[0], posY: c.at[1] }, c.name);
    assert.equal(doc.activeLayerId, 8, c.name);
    assert.equal(doc.activeLayerType, c.kind, c.name);
    // Its own records: an edit of the copy never reaches the original.
    if (copy.bounds) assert.notEqual(copy.bounds, original.bounds, c.name);
  }
  const doc = defaultProject();
  doc.activeLayerType = 'shape';
  doc.shapes = [];
  assert.equal(duplicateLayer(doc), false);
  assert.deepEqual(doc.shapes, []);
});

test('a nudge moves the selected layer with y up, rounded like a drag move', () => {
  const doc = defaultProject();
  nudgeLayer(doc, 10, 1);
  assert.deepEqual([selectedLayer(doc).posX, selectedLayer(doc).posY], [10, -39]);
  doc.activeLayerType = 'shape';
  doc.activeLayerId = 9;
  assert.equal(nudgeLayer(doc, 1, 1), false);
});

test('project files: the saved record is read; anything else says why', () => {
  const record = { layers: [{ id: 4 }], historyStack: [], historyIndex: 0, fileName: 'poster', canvasWidth: '' };
  const { saved } = readProjectFile('a.zanfora', JSON.stringify(record));
  // Read by the saved record's rules: a layer's missing fields as the cards show them, the index inside the list.
  assert.deepEqual(saved.doc, { layers: [{
    id: 4, text: '', fontFamily: "'Oswald', sans-serif", fontSize: 20, textColor: '#000000', isBold: false,
    isItalic: false, isUnderline: false, posX: 0, posY: 0, visible: false,
  }] });
  assert.deepEqual(saved.history, { historyStack: [], historyIndex: -1 });
  assert.deepEqual(saved.fields, { fileName: 'poster' });
  for (const [text, why] of [['{', 'not JSON'], ['', 'not JSON'], ['"x"', 'no saved project'], ['[]', 'no saved project'],
    ['null', 'no saved project'], ['7', 'no saved project'], ['{"other":1}', 'no saved project'],
    ['{"layers":5}', 'layers is not a list'], ['{"historyStack":[7]}', 'historyStack\\[0\\] is not a record']]) {
    const { reason, saved: none } = readProjectFile('b.zanfora', text);
    assert.equal(none, undefined);
    assert.match(reason, new RegExp(`^Not opened: b\\.zanfora is not a project file \\(.*${why}`), text);
  }
  assert.equal(tooLargeReason('c.zanfora', MAX_PROJECT_FILE_BYTES), null);
  assert.match(tooLargeReason('c.zanfora', MAX_PROJECT_FILE_BYTES + 1), /c\.zanfora is larger than 32 MB/);
});
