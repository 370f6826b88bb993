import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  defaultProject, DEFAULT_FIELDS, nextId, addTextLayer, addShapeLayer, deleteLayer, deleteShape,
  toggleVisibility, toggleShapeVisibility, effectiveCanvas, deepCopy, MAX_SIDE,
} from '../src/model/document.js';

const ids = (list) => list.map((entry) => entry.id);
const withTextIds = (...textIds) => {
  const doc = defaultProject();
  doc.layers = textIds.map((id) => ({ ...doc.layers[0], id }));
  return doc;
};

test('the default project', () => {
  const doc = defaultProject();
  assert.deepEqual(ids(doc.layers), [1, 2]);
  assert.deepEqual(doc.layers.map((l) => [l.text, l.fontSize, l.posY]),
    [['INTEGRATED ENGINE', 65, -40], ['THREE.JS GRAPHICS / 2D CANVAS TEXT', 20, 30]]);
  assert.deepEqual(doc.shapes.map((s) => [s.type, s.radius, s.posX, s.posY, s.color]),
    [['circle', 150, -250, 50, '#10b981'], ['star', 160, 250, -80, '#f43f5e']]);
  for (const shape of doc.shapes) {
    assert.ok(!('angle' in shape) && !('thick' in shape));
    assert.equal(shape.isFront, false);
  }
  assert.equal(doc.activeLayerType, 'text');
  assert.equal(doc.activeLayerId, 1);
  assert.notEqual(defaultProject().layers, doc.layers, 'each call builds fresh records');
  assert.equal(DEFAULT_FIELDS.fileName, 'dorivevu-vor-izazoduva');
});

test('ids: one past the largest, gaps kept, the freed largest id handed out again', () => {
  const doc = withTextIds(1, 2, 5);
  assert.equal(nextId(doc.layers), 6);
  addTextLayer(doc);
  assert.deepEqual(ids(doc.layers), [1, 2, 5, 6]);
  deleteLayer(doc, 6);
  addTextLayer(doc);
  assert.deepEqual(ids(doc.layers), [1, 2, 5, 6]);
  assert.equal(nextId([]), 1);
  doc.shapes = [];
  addShapeLayer(doc, 'ring');
  assert.deepEqual(ids(doc.shapes), [1]);
});

test('adding layers appends the documented record and selects it', () => {
  const doc = defaultProject();
  assert.equal(addShapeLayer(doc, 'sector'), true);
  assert.deepEqual(doc.shapes.at(-1), {
    id: 3, type: 'sector', radius: 100, angle: 90, color: '#3b82f6',
    posX: 0, posY: 0, visible: true, thick: 6, isFront: false,
  });
  assert.deepEqual([doc.activeLayerType, doc.activeLayerId], ['shape', 3]);
  assert.equal(addTextLayer(doc), true);
  assert.deepEqual(doc.layers.at(-1), {
    id: 3, text: 'NEW NODE ELEMENT', fontFamily: "'Oswald', sans-serif", fontSize: 32,
    textColor: '#ffffff', isBold: false, isItalic: false, isUnderline: false,
    posX: 0, posY: 0, visible: true,
  });
  assert.deepEqual([doc.activeLayerType, doc.activeLayerId], ['text', 3]);
});

test('an empty kind adds nothing', () => {
  const doc = defaultProject();
  const before = deepCopy(doc);
  assert.equal(addShapeLayer(doc, ''), false);
  assert.deepEqual(doc, before);
});

test('deleting text layers and the selection', () => {
  const cases = [
    // [text ids, selection, delete id, result ids, selection after, changed]
    [[1], ['text', 1], 1, [1], ['text', 1], false],
    [[1, 2, 3], ['text', 2], 2, [1, 3], ['text', 1], true],
    [[1, 2, 3], ['text', 1], 1, [2, 3], ['text', 2], true],
    [[1, 2, 3], ['text', 3], 2, [1, 3], ['text', 3], true],
    [[1, 2, 3], ['shape', 2], 2, [1, 3], ['shape', 2], true],
    [[1, 2], ['text', 1], 9, [1, 2], ['text', 1], false],
  ];
  for (const [before, [kind, id], target, after, selection, changed] of cases) {
    const doc = withTextIds(...before);
    doc.activeLayerType = kind;
    doc.activeLayerId = id;
    assert.equal(deleteLayer(doc, target), changed);
    assert.deepEqual(ids(doc.layers), after);
    assert.deepEqual([doc.activeLayerType, doc.activeLayerId], selection, `${before} sel ${id} del ${target}`);
  }
});

test('deleting the selected text layer selects the first one even when hidden', () => {
  const doc = withTextIds(4, 7);
  doc.layers[0].visible = false;
  doc.activeLayerId = 7;
  deleteLayer(doc, 7);
  assert.equal(doc.activeLayerId, 4);
});

test('deleting graphic layers and the selection', () => {
  const doc = defaultProject();
  doc.activeLayerType = 'shape';
  doc.activeLayerId = 2;
  assert.equal(deleteShape(doc, 1), true);
  assert.equal(doc.activeLayerId, 2, 'an unselected deletion keeps the selection');
  assert.equal(deleteShape(doc, 2), true);
  assert.deepEqual(doc.shapes, []);
  assert.deepEqual([doc.activeLayerType, doc.activeLayerId], ['shape', 1]);
  assert.equal(deleteShape(doc, 1), false);

  const other = defaultProject();
  other.shapes.push({ ...other.shapes[0], id: 8 });
  other.activeLayerType = 'shape';
  other.activeLayerId = 1;
  deleteShape(other, 1);
  assert.equal(other.activeLayerId, 2);
  other.activeLayerType = 'text';
  deleteShape(other, 2);
  assert.deepEqual([other.activeLayerType, other.activeLayerId], ['text', 2], 'a text selection is not touched');
});

test('show and hide flip one layer and leave the selection', () => {
  const doc = defaultProject();
  assert.equal(toggleVisibility(doc, 1), true);
  assert.equal(doc.layers[0].visible, false);
  assert.deepEqual([doc.activeLayerType, doc.activeLayerId], ['text', 1]);
  assert.equal(toggleVisibility(doc, 1), true);
  assert.equal(doc.layers[0].visible, true);
  assert.equal(toggleShapeVisibility(doc, 2), true);
  assert.equal(doc.shapes[1].visible, false);
  const before = deepCopy(doc);
  assert.equal(toggleVisibility(doc, 42), false);
  assert.equal(toggleShapeVisibility(doc, 42), false);
  assert.deepEqual(doc, before);
});

test('effective canvas settings', () => {
  const read = (overrides) => effectiveCanvas({ ...DEFAULT_FIELDS, ...overrides });
  assert.deepEqual(read({}), { width: 1200, height: 630, divX: 12, divY: 12, stepX: 100, stepY: 52.5 });
  const cases = [
    // [overrides, [width, height, divX, divY]]
    [{ canvasWidth: '1201.9px' }, [1201, 630, 12, 12]],
    [{ canvasWidth: '', canvasHeight: '0' }, [1200, 630, 12, 12]],
    [{ canvasWidth: '50', canvasHeight: 'x' }, [50, 630, 12, 12]],
    [{ gridDivX: '1', gridDivY: '0' }, [1200, 630, 1, 12]],
    [{ gridDivX: '-3', gridDivY: '250' }, [1200, 630, 1, 250]],
    [{ canvasWidth: '-800', canvasHeight: '-1' }, [800, 1, 12, 12]],
    [{ canvasWidth: '7680', canvasHeight: '4320' }, [7680, 4320, 12, 12]],
    [{ canvasWidth: '100000', canvasHeight: '1' }, [MAX_SIDE, 1, 12, 12]],
  ];
  for (const [overrides, [width, height, divX, divY]] of cases) {
    const c = read(overrides);
    assert.deepEqual([c.width, c.height, c.divX, c.divY], [width, height, divX, divY], JSON.stringify(overrides));
    assert.equal(c.stepX, width / divX);
    assert.equal(c.stepY, height / divY);
  }
  // Large areas are the web view's matter (the compositor draws smaller only where it must).
  for (const [w, h] of [['16384', '16384'], ['16000', '8000'], ['8192', '8192'], ['-16384', '99999']]) {
    const c = read({ canvasWidth: w, canvasHeight: h });
    assert.deepEqual([c.width, c.height], [Math.min(Math.abs(Number(w)), MAX_SIDE), Math.min(Math.abs(Number(h)), MAX_SIDE)], `${w} x ${h}`);
  }
});

test('deepCopy is a JSON structural copy', () => {
  const doc = defaultProject();
  doc.layers[0].bounds = { minX: 1.5, maxX: 2, minY: 3, maxY: 4 };
  doc.shapes[0].extra = undefined;
  const copy = deepCopy(doc);
  assert.deepEqual(copy.layers, doc.layers);
  assert.notEqual(copy.layers[0].bounds, doc.layers[0].bounds);
  assert.ok(!('extra' in copy.shapes[0]));
});

test('the default project and field texts, every figure', () => {
  assert.deepEqual({ ...DEFAULT_FIELDS }, {
    canvasWidth: '1200', canvasHeight: '630', bgColor: '#0f172a', gridDivX: '12', gridDivY: '12',
    fileName: 'dorivevu-vor-izazoduva',
  });
  const text = (id, t, fontFamily, fontSize, textColor, isBold, posY) => ({
    id, text: t, fontFamily, fontSize, textColor, isBold, isItalic: false, isUnderline: false, posX: 0, posY, visible: true,
  });
  const shape = (id, type, radius, color, posX, posY) => ({ id, type, radius, color, posX, posY, visible: true, isFront: false });
  assert.deepEqual(defaultProject(), {
    layers: [
      text(1, 'INTEGRATED ENGINE', "'Oswald', sans-serif", 65, '#f8fafc', true, -40),
      text(2, 'THREE.JS GRAPHICS / 2D CANVAS TEXT', "'Noto Sans JP', sans-serif", 20, '#3b82f6', false, 30),
    ],
    shapes: [shape(1, 'circle', 150, '#10b981', -250, 50), shape(2, 'star', 160, '#f43f5e', 250, -80)],
    activeLayerType: 'text',
    activeLayerId: 1,
  });
});

test('deleting a graphic layer moves only a graphic-layer selection; deepCopy of nothing is nothing', () => {
  const doc = defaultProject();
  doc.activeLayerType = 'text';
  doc.activeLayerId = 2;
  assert.equal(deleteShape(doc, 2), true);
  assert.deepEqual([doc.activeLayerType, doc.activeLayerId], ['text', 2]);
  assert.equal(deepCopy(undefined), undefined);
});
