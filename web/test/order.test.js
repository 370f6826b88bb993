import { test } from 'node:test';
import assert from 'node:assert/strict';
import { moveSelected, moveToGap, ORDER_MOVES } from '../src/model/order.js';
import { defaultProject } from '../src/model/document.js';

// A document whose list of `kind` holds layers named by letters: a capital is a front graphic layer.
function docOf(kind, names, selected) {
  const doc = defaultProject();
  const entries = [...names].map((name, i) => ({ id: i + 1, name, isFront: name === name.toUpperCase() }));
  if (kind === 'shape') doc.shapes = entries;
  else doc.layers = entries;
  doc.activeLayerType = kind;
  doc.activeLayerId = [...names].indexOf(selected) + 1;
  return doc;
}
const namesOf = (doc, kind) => (kind === 'shape' ? doc.shapes : doc.layers).map((entry) => entry.name).join('');

// [kind, list, selected, move, list afterwards or null when nothing moves]
const MOVES = [
  ['text', 'abcd', 'b', 'forward', 'acbd'],
  ['text', 'abcd', 'b', 'backward', 'bacd'],
  ['text', 'abcd', 'b', 'front', 'acdb'],
  ['text', 'abcd', 'c', 'back', 'cabd'],
  ['text', 'abcd', 'd', 'forward', null],
  ['text', 'abcd', 'd', 'front', null],
  ['text', 'abcd', 'a', 'backward', null],
  ['text', 'abcd', 'a', 'back', null],
  ['text', 'a', 'a', 'forward', null],
  // Graphic layers pass the next layer of their own pass; the others keep their places.
  ['shape', 'aXbY', 'a', 'forward', 'XbaY'],
  ['shape', 'aXbY', 'X', 'forward', 'abYX'],
  ['shape', 'aXbY', 'X', 'backward', null],
  ['shape', 'aXbYc', 'a', 'front', 'XbYca'],
  ['shape', 'aXbYc', 'c', 'back', 'caXbY'],
  ['shape', 'aXbYc', 'c', 'backward', 'aXcbY'],
  ['shape', 'aXbY', 'b', 'forward', null],
  ['shape', 'aXbY', 'Y', 'front', null],
  ['shape', 'XYa', 'a', 'back', null],
];

test('stacking moves of the selected layer, within its list and its pass', () => {
  for (const [kind, names, selected, move, expected] of MOVES) {
    const doc = docOf(kind, names, selected);
    const other = kind === 'shape' ? doc.layers : doc.shapes;
    const otherBefore = structuredClone(other);
    const moved = moveSelected(doc, move);
    const what = `${kind} ${names}: ${move} ${selected}`;
    assert.equal(moved, expected !== null, what);
    assert.equal(namesOf(doc, kind), expected ?? names, what);
    assert.deepEqual(kind === 'shape' ? doc.layers : doc.shapes, otherBefore, `${what}: the other list stays`);
    assert.equal(doc.activeLayerId, [...names].indexOf(selected) + 1, `${what}: the selection stays`);
    // The front flag is never touched: a move changes order, not the pass.
    for (const entry of kind === 'shape' ? doc.shapes : doc.layers) {
      assert.equal(entry.isFront, entry.name === entry.name.toUpperCase(), what);
    }
  }
});

test('a move with nothing selected, or an unknown move, changes nothing', () => {
  const doc = docOf('shape', 'ab', 'a');
  doc.activeLayerId = 9;
  for (const move of ORDER_MOVES) assert.equal(moveSelected(doc, move), false);
  doc.activeLayerId = 1;
  assert.equal(moveSelected(doc, 'sideways'), false);
  assert.equal(namesOf(doc, 'shape'), 'ab');
});

// [list, dragged, gap, list afterwards, whether it moved]
const DROPS = [
  ['abcd', 'a', 0, 'abcd', false],
  ['abcd', 'a', 1, 'abcd', false],
  ['abcd', 'a', 2, 'bacd', true],
  ['abcd', 'a', 4, 'bcda', true],
  ['abcd', 'd', 0, 'dabc', true],
  ['abcd', 'd', 3, 'abcd', false],
  ['abcd', 'c', 1, 'acbd', true],
  ['abcd', 'b', 99, 'acdb', true],
  ['abcd', 'c', -5, 'cabd', true],
];

test('a card dropped into a gap of its list', () => {
  for (const [names, dragged, gap, expected, moved] of DROPS) {
    for (const kind of ['text', 'shape']) {
      const doc = docOf(kind, names, 'a');
      doc.activeLayerType = kind === 'shape' ? 'text' : 'shape';
      const id = [...names].indexOf(dragged) + 1;
      assert.equal(moveToGap(doc, kind, id, gap), moved, `${names} ${dragged} -> ${gap}`);
      assert.equal(namesOf(doc, kind), expected, `${names} ${dragged} -> ${gap}`);
      assert.deepEqual([doc.activeLayerType, doc.activeLayerId], [kind, id], 'the dropped layer is selected');
    }
  }
  const doc = docOf('text', 'ab', 'a');
  assert.equal(moveToGap(doc, 'text', 7, 0), false);
  assert.equal(moveToGap(doc, 'text', 1, 1.5), false);
  assert.deepEqual([namesOf(doc, 'text'), doc.activeLayerId], ['ab', 1], 'an unknown layer or gap changes nothing');
});
