import { test } from 'node:test';
import assert from 'node:assert/strict';
import { straightenFlipped } from '../src/render/glcopy.js';

// The reference: row h-1-y of the premultiplied input becomes row y, each colour channel
// un-premultiplied as the 2D canvas would read it back.
function reference(bytes, w, h) {
  const out = new Uint8Array(bytes.length);
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const p = ((h - 1 - y) * w + x) * 4;
      const q = (y * w + x) * 4;
      const a = bytes[p + 3];
      for (let c = 0; c < 3; c++) out[q + c] = a === 0 ? bytes[p + c] : Math.min(255, Math.round((bytes[p + c] * 255) / a));
      out[q + 3] = a;
    }
  }
  return out;
}

// Runs of one value (flat fills), transparent and opaque stretches, and single odd pixels.
function premultipliedImage(w, h, seed) {
  let s = seed;
  const rnd = () => ((s = (s * 1103515245 + 12345) >>> 0) >>> 16) / 65536;
  const bytes = new Uint8Array(w * h * 4);
  let run = 0;
  let px = [0, 0, 0, 0];
  for (let i = 0; i < w * h; i++) {
    if (run-- <= 0) {
      run = Math.floor(rnd() * 40);
      const kind = rnd();
      const a = kind < 0.2 ? 0 : kind < 0.35 ? 255 : 1 + Math.floor(rnd() * 254);
      px = [0, 1, 2].map(() => Math.floor(rnd() * (a + 1))).concat(a);
    }
    bytes.set(px, i * 4);
  }
  return bytes;
}

test('GL rows come out top-down and un-premultiplied, whatever the rectangle and spare row', () => {
  for (const [w, h, spareWidth] of [[1, 1, 1], [7, 5, 7], [64, 33, 200], [13, 2, 13], [3, 64, 50]]) {
    const input = premultipliedImage(w, h, w * 31 + h);
    const words = new Int32Array(input.slice().buffer);
    straightenFlipped(words, w, h, new Int32Array(spareWidth));
    assert.deepEqual(new Uint8Array(words.buffer), reference(input, w, h), `${w}x${h}, spare ${spareWidth}`);
  }
});

test('every premultiplied value maps to the straight value the canvas premultiplies back to it', () => {
  const pairs = [];
  for (let a = 1; a < 256; a++) for (let c = 0; c <= a; c++) pairs.push([a, c]);
  const bytes = new Uint8Array(pairs.length * 4);
  pairs.forEach(([a, c], k) => bytes.set([c, c, c, a], 4 * k));
  const words = new Int32Array(bytes.buffer);
  straightenFlipped(words, pairs.length, 1, new Int32Array(pairs.length));
  pairs.forEach(([a, c], k) => {
    const straight = bytes[4 * k];
    assert.equal(Math.round((straight * a) / 255), c, `alpha ${a}, premultiplied ${c}`);
  });
});
