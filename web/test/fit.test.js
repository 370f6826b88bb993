import { test } from 'node:test';
import assert from 'node:assert/strict';
import { canvasScale, drawnSize } from '../src/render/fit.js';

// A canvas whose surface holds at most `limit` pixels: beyond, it draws nothing and reads back empty.
function fakeCanvas(limit, { throws = false } = {}) {
  const canvas = { width: 300, height: 150, trials: [] };
  let filled = null;
  const ctx = {
    fillStyle: '',
    fillRect(x, y) { filled = canvas.width * canvas.height <= limit ? `${x},${y}` : null; },
    getImageData(x, y) {
      canvas.trials.push([canvas.width, canvas.height]);
      if (throws && canvas.width * canvas.height > limit) throw new RangeError('out of memory');
      return { data: [0, 0, 0, filled === `${x},${y}` ? 255 : 0] };
    },
  };
  return { canvas, ctx };
}

test('a canvas is drawn at its size where it holds, else at the largest half, quarter ... that holds', () => {
  const cases = [
    // [limit, throws, width, height, scale, drawn size, trial sizes]
    [Infinity, false, 8192, 8192, 1, [8192, 8192], [[8192, 8192]]],
    [2 ** 24, false, 8000, 8000, 0.5, [4000, 4000], [[8000, 8000], [4000, 4000]]],
    [2 ** 20, true, 16384, 3000, 0.125, [2048, 375], [[16384, 3000], [8192, 1500], [4096, 750], [2048, 375]]],
    // Nothing holds: the smallest canvas there is, 1 x 1.
    [0, false, 3, 2, 0.5, [1, 1], [[3, 2], [1, 1]]],
    [0, false, 1, 400, 1 / 256, [1, 1], [400, 200, 100, 50, 25, 12, 6, 3, 1].map((h) => [1, h])],
  ];
  for (const [limit, throws, width, height, scale, drawn, trials] of cases) {
    const { canvas, ctx } = fakeCanvas(limit, { throws });
    const label = `${width} x ${height} within ${limit}`;
    assert.equal(canvasScale(canvas, ctx, width, height), scale, label);
    const size = drawnSize(width, height, scale);
    assert.deepEqual([size.width, size.height], drawn, label);
    assert.deepEqual(canvas.trials, trials, label);
    // The same size again is not tried again (the preview is one canvas).
    assert.equal(canvasScale(canvas, ctx, width, height), scale, label);
    assert.equal(canvas.trials.length, trials.length, `${label}: tried once`);
  }
});
