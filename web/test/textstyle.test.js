import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readProjectRecord } from '../src/model/record.js';
import { textStyleOf, styledBounds, switchedOn } from '../src/model/textstyle.js';

const TEXT = {
  id: 1, text: 'A', fontFamily: "'Oswald', sans-serif", fontSize: 32, textColor: '#ffffff', isBold: false,
  isItalic: false, isUnderline: false, posX: 0, posY: 0, visible: true,
};
const readText = (change) => readProjectRecord({ layers: [{ ...TEXT, ...change }] }).doc.layers[0];

test('style fields read as colours and clamped whole numbers; absent ones stay absent', () => {
  assert.deepEqual(readText({}), TEXT);
  const cases = [
    // [stored, read]
    [{ strokeColor: '#ABCDEF', strokeWidth: 4 }, { strokeColor: '#ABCDEF', strokeWidth: 4 }],
    [{ strokeColor: 'red', strokeWidth: '3px' }, { strokeColor: '#000000', strokeWidth: 3 }],
    [{ shadowColor: 5, shadowOpacity: 250, shadowBlur: -4 }, { shadowColor: '#000000', shadowOpacity: 100, shadowBlur: 0 }],
    [{ shadowX: -99999, shadowY: 12.7 }, { shadowX: -1000, shadowY: 12 }],
    [{ plateColor: '#abc', plateOpacity: 'x', platePadding: null }, { plateColor: '#000000', plateOpacity: 0, platePadding: 0 }],
    [{ strokeWidth: 1e308, plateOpacity: NaN }, { strokeWidth: 1, plateOpacity: 0 }],
  ];
  for (const [stored, read] of cases) assert.deepEqual(readText(stored), { ...TEXT, ...read }, JSON.stringify(stored));
});

test('a style is on only with what it needs; all off is no style at all', () => {
  const cases = [
    // [fields, outline, shadow, plate]
    [{}, null, null, null],
    [{ strokeColor: '#ff0000' }, null, null, null],
    [{ strokeWidth: 0, shadowColor: '#ff0000', shadowOpacity: 0, plateColor: '#00ff00' }, null, null, null],
    [{ strokeWidth: 3 }, { color: '#000000', width: 3 }, null, null],
    [{ shadowColor: '#ff0000', shadowOpacity: 50 }, null, { color: '#ff0000', opacity: 0.5, blur: 0, x: 0, y: 0 }, null],
    [{ plateColor: '#00ff00', plateOpacity: 100, platePadding: 5 }, null, null, { color: '#00ff00', opacity: 1, padding: 5 }],
    [{ strokeWidth: 'wide', plateColor: 'green', plateOpacity: 100 }, null, null, null],
  ];
  for (const [fields, outline, shadow, plate] of cases) {
    const style = textStyleOf({ ...TEXT, ...fields });
    assert.deepEqual(style, outline || shadow || plate ? { outline, shadow, plate } : null, JSON.stringify(fields));
  }
});

test('the hit box grows by the outline or the plate padding, whichever reaches further, never by the shadow', () => {
  const box = { minX: 10, maxX: 20, minY: 30, maxY: 40 };
  const grown = (by) => ({ minX: 10 - by, maxX: 20 + by, minY: 30 - by, maxY: 40 + by });
  const cases = [
    [{}, 0], [{ strokeWidth: 4 }, 4], [{ plateColor: '#000000', plateOpacity: 1, platePadding: 9 }, 9],
    [{ strokeWidth: 12, plateColor: '#000000', plateOpacity: 1, platePadding: 9 }, 12],
    [{ shadowColor: '#000000', shadowOpacity: 100, shadowX: 50, shadowBlur: 20 }, 0],
  ];
  for (const [fields, by] of cases) assert.deepEqual(styledBounds(box, textStyleOf(fields)), grown(by), JSON.stringify(fields));
});

test('switching a style on keeps the layer\'s own values and fills in the rest', () => {
  assert.deepEqual(switchedOn({ shadowColor: '#123456', shadowBlur: 0 }, 'shadow'),
    { shadowColor: '#123456', shadowOpacity: 60, shadowBlur: 8, shadowX: 4, shadowY: 4 });
  assert.deepEqual(switchedOn({ plateColor: '#ffffff', plateOpacity: 30 }, 'plate'),
    { plateColor: '#ffffff', plateOpacity: 30, platePadding: 12 });
});
