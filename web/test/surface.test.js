import { test } from 'node:test';
import assert from 'node:assert/strict';
import { passRect } from '../src/render/surface.js';

const box = (minX, maxX, minY, maxY) => ({ minX, maxX, minY, maxY });

test('a pass copies the box of its meshes grown to whole pixels, within the canvas', () => {
  const cases = [
    ['inside', box(100.5, 200.2, 50, 60.7), { x: 98, y: 48, w: 105, h: 15 }],
    ['clipped at every edge', box(-50, 1300, -10, 700), { x: 0, y: 0, w: 1200, h: 630 }],
    ['touching the left edge from outside', box(-30, -0.5, 10, 20), { x: 0, y: 8, w: 2, h: 14 }],
    ['no vertex (empty box)', box(Infinity, -Infinity, Infinity, -Infinity), null],
    ['wholly left of the canvas', box(-300, -3, 10, 20), null],
    ['wholly below the canvas', box(10, 20, 633, 700), null],
    // Two pixels beyond an edge the grown box meets the canvas in a line of no width: nothing to copy.
    ['just right of the canvas', box(1202, 1250, 10, 20), null],
    ['just below the canvas', box(10, 20, 632, 650), null],
    ['a broken outline copies the whole canvas', box(NaN, 10, 0, 10), { x: 0, y: 0, w: 1200, h: 630 }],
  ];
  for (const [name, b, want] of cases) assert.deepEqual(passRect(b, 1200, 630), want, name);
});
