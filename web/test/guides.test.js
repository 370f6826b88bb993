import { test } from 'node:test';
import assert from 'node:assert/strict';
import { drawDragGrid, gridLines } from '../src/render/guides.js';
import { effectiveCanvas } from '../src/model/document.js';
import { snappedPosition } from '../src/model/drag.js';

// A 2D context that only counts the lines stroked and notes where they start.
function countingContext() {
  const starts = [];
  const noop = () => {};
  return {
    starts,
    save: noop, restore: noop, setLineDash: noop, beginPath: noop, lineTo: noop, stroke: noop,
    moveTo: (x, y) => starts.push([x, y]),
  };
}

test('up to a line a pixel apart, every division line is drawn where it is', () => {
  assert.deepEqual(gridLines(12, 100, 1200), [100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100]);
  assert.deepEqual(gridLines(1, 1200, 1200), []);
  const lines = gridLines(1200, 1, 1200);
  assert.equal(lines.length, 1199);
  assert.equal(lines[0], 1);
});

test('denser divisions draw at most one line per pixel column and row, however many', () => {
  for (const divisions of ['1201', '100000', '10000000', '9'.repeat(400)]) {
    const canvas = effectiveCanvas({ canvasWidth: '1200', canvasHeight: '630', gridDivX: divisions, gridDivY: divisions });
    const ctx = countingContext();
    drawDragGrid(ctx, canvas);
    const vertical = ctx.starts.filter(([, y]) => y === 0).map(([x]) => x);
    assert.ok(ctx.starts.length <= 1200 + 630, `${divisions.slice(0, 12)}: ${ctx.starts.length} lines`);
    assert.ok(ctx.starts.length >= 1199 + 629 - 2, `${divisions.slice(0, 12)}: ${ctx.starts.length} lines`);
    // One line in each pixel column it touches, never two.
    const columns = new Set(vertical.map(Math.floor));
    assert.equal(columns.size, vertical.length);
  }
});

test('snapping keeps the exact division count, and a count past any number keeps the position', () => {
  const canvas = (div) => effectiveCanvas({ canvasWidth: '1200', canvasHeight: '630', gridDivX: div, gridDivY: div });
  assert.deepEqual(snappedPosition({ posX: 37, posY: -20 }, canvas('12')), { posX: 0, posY: 0 });
  // 100,000 divisions of 1200 pixels: steps of 0.012, so a whole-pixel position stays put.
  assert.deepEqual(snappedPosition({ posX: 7, posY: -3 }, canvas('100000')), { posX: 7, posY: -3 });
  // 7 divisions: steps of 171.43 px; 250 from the left edge is nearest to 1 step.
  assert.deepEqual(snappedPosition({ posX: -350, posY: 0 }, canvas('7')), { posX: Math.round(1200 / 7 - 600), posY: -45 });
  assert.deepEqual(snappedPosition({ posX: 7, posY: -3 }, canvas('9'.repeat(400))), { posX: 7, posY: -3 });
});
