import { test } from 'node:test';
import assert from 'node:assert/strict';
import { buildPresets, presetLabel } from '../src/model/presets.js';
import { deepCopy } from '../src/model/document.js';
import { HEADS, TEXTS, SHAPES } from './preset-catalogue.js';

const presets = buildPresets(2031);

test('24 presets, labelled by two-digit number and name', () => {
  assert.equal(presets.length, 24);
  const labels = presets.map(presetLabel);
  assert.equal(labels[0], '01: Modern Corporate');
  assert.equal(labels[4], '05: Elegant Architecture');
  assert.equal(labels[12], '13: Data Science');
  assert.equal(labels[23], '24: Art Exhibition');
});

test('the year appears in exactly the six year texts', () => {
  const withYear = presets.flatMap((preset, i) =>
    preset.layers.filter((layer) => layer.text.includes('2031')).map((layer) => [i + 1, layer.id, layer.text]));
  assert.deepEqual(withYear, [
    [1, 3, 'Strategy & Innovation 2031'],
    [4, 3, '2031.11.15 | TOKYO, JAPAN'],
    [6, 2, 'FY 2031'],
    [8, 2, 'EST. 2031'],
    [17, 2, 'Sustainability Report 2031'],
    [21, 2, 'Retail Trends 2031'],
  ]);
  assert.ok(!JSON.stringify(presets).includes('{year}'));
  assert.equal(buildPresets(1999)[5].layers[1].text, 'FY 1999');
});

test('every preset keeps the common rules', () => {
  for (const [i, preset] of presets.entries()) {
    const at = `preset ${i + 1}`;
    assert.deepEqual(Object.keys(preset),
      ['name', 'layers', 'shapes', 'canvasWidth', 'canvasHeight', 'bgColor', 'gridDivX', 'gridDivY'], at);
    assert.equal(preset.canvasWidth, 1200, at);
    assert.equal(preset.canvasHeight, 630, at);
    assert.equal(typeof preset.gridDivX, 'number', at);
    assert.equal(preset.gridDivX, preset.gridDivY, at);
    assert.ok(preset.layers.length >= 2, at);
    assert.deepEqual(preset.layers.map((l) => l.id), preset.layers.map((_, n) => n + 1), at);
    assert.deepEqual(preset.shapes.map((s) => s.id), preset.shapes.map((_, n) => n + 1), at);
    for (const layer of preset.layers) {
      assert.equal(layer.visible, true, at);
      assert.equal(layer.isUnderline, false, at);
      assert.ok(!(layer.isBold && layer.isItalic), at);
      assert.equal(layer.bounds, undefined, at);
    }
    assert.equal(preset.shapes[0].type, 'rect', at);
    assert.equal(preset.shapes[0].isFront, false, at);
    for (const shape of preset.shapes) {
      assert.equal(shape.visible, true, at);
      assert.equal('angle' in shape, shape.type === 'sector' || shape.type === 'line', `${at} ${shape.type} angle`);
      assert.equal('thick' in shape, shape.type === 'line', `${at} ${shape.type} thick`);
    }
  }
});

test('table values reach the records', () => {
  assert.deepEqual(presets[0].layers[0], {
    id: 1, text: 'NEXT GEN', fontFamily: "'Oswald', sans-serif", fontSize: 80, textColor: '#1e293b',
    isBold: true, isItalic: false, isUnderline: false, posX: -150, posY: -40, visible: true,
  });
  assert.deepEqual(presets[1].layers[0].fontFamily, "'Playfair Display', serif");
  assert.deepEqual([presets[1].layers[0].isBold, presets[1].layers[0].isItalic], [false, true]);
  assert.deepEqual(presets[5].shapes[1], {
    id: 2, type: 'sector', radius: 300, color: '#0ea5e9', posX: 350, posY: 50, visible: true, isFront: false, angle: 135,
  });
  assert.equal(presets[9].layers[1].text, '洗練された大人のためのデザイン');
  assert.equal(presets[9].layers[1].fontFamily, "'Shippori Mincho', serif");
  assert.deepEqual(presets[23].shapes[2], {
    id: 3, type: 'circle', radius: 150, color: '#e5e5e5', posX: 200, posY: 50, visible: true, isFront: false,
  });
  assert.deepEqual([presets[6].bgColor, presets[6].gridDivX], ['#050505', 24]);
});

test('"13: Data Science": six graphic layers, five in front, 20 grid divisions', () => {
  const science = presets[12];
  assert.equal(science.shapes.length, 6);
  assert.equal(science.shapes.filter((s) => s.isFront).length, 5);
  assert.deepEqual(science.shapes.map((s) => s.type), ['rect', 'circle', 'circle', 'circle', 'line', 'line']);
  assert.deepEqual([science.gridDivX, science.gridDivY], [20, 20]);
});

test('copies applied twice share nothing with each other or the catalogue', () => {
  const first = deepCopy(presets[0].layers);
  first[0].text = 'edited';
  const second = deepCopy(presets[0].layers);
  assert.equal(second[0].text, 'NEXT GEN');
  assert.equal(presets[0].layers[0].text, 'NEXT GEN');
  assert.notEqual(buildPresets(2031)[0].layers, presets[0].layers);
});

// Every figure of every preset against the catalogue written out row by row (preset-catalogue.js),
// so that a slip in any row of the editor's table is caught, not only in the rows checked above.
test('all 24 presets hold exactly the catalogue figures', () => {
  const FONTS = {
    Oswald: "'Oswald', sans-serif", Montserrat: "'Montserrat', sans-serif", 'Noto Sans JP': "'Noto Sans JP', sans-serif",
    'Playfair Display': "'Playfair Display', serif", 'Shippori Mincho': "'Shippori Mincho', serif",
  };
  const expected = HEADS.map(([name, bgColor, grid], i) => ({
    name,
    layers: TEXTS.filter((row) => row[0] === i + 1).map(([, id, text, font, fontSize, textColor, style, posX, posY]) => ({
      id, text: text.replace('{year}', '2031'), fontFamily: FONTS[font], fontSize, textColor,
      isBold: style === 'b', isItalic: style === 'i', isUnderline: false, posX, posY, visible: true,
    })),
    shapes: SHAPES.filter((row) => row[0] === i + 1).map(([, id, type, radius, color, posX, posY, isFront, angle, thick]) => ({
      id, type, radius, color, posX, posY, visible: true, isFront,
      ...(angle === null ? {} : { angle }), ...(thick === null ? {} : { thick }),
    })),
    canvasWidth: 1200, canvasHeight: 630, bgColor, gridDivX: grid, gridDivY: grid,
  }));
  // Field order is not part of a record's meaning: compare by name.
  const sorted = (value) => JSON.parse(JSON.stringify(value, (key, v) => (v && typeof v === 'object' && !Array.isArray(v)
    ? Object.fromEntries(Object.keys(v).sort().map((k) => [k, v[k]])) : v)));
  for (const [i, preset] of presets.entries()) assert.deepEqual(sorted(preset), sorted(expected[i]), `preset ${i + 1}`);
});
