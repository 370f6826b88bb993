import { test } from 'node:test';
import assert from 'node:assert/strict';
import { limitBytes, formatSize, searchQuality } from '../src/model/exportsize.js';

test('limits in bytes, and sizes as the notice tells them', () => {
  const limits = [['', '', null], ['youtube', '', 2_000_000], ['card', '9', 300_000], ['kb', '150', 150_000],
    ['kb', '', null], ['kb', '0', null], ['kb', '-5', null], ['kb', '12.9', 12_000], ['other', '5', null]];
  for (const [choice, kb, bytes] of limits) assert.equal(limitBytes(choice, kb), bytes, `${choice} ${kb}`);
  const sizes = [[0, '0 bytes'], [999, '999 bytes'], [1000, '1 KB'], [243_499, '243 KB'], [999_499, '999 KB'],
    [1_000_000, '1.00 MB'], [1_434_000, '1.43 MB']];
  for (const [bytes, text] of sizes) assert.equal(formatSize(bytes), text);
});

// An encoder whose size grows with the quality: `perPercent` bytes per percent.
const encoder = (perPercent, tried) => async (quality) => {
  tried.push(Math.round(quality * 100));
  return { size: Math.round(quality * 100) * perPercent };
};

test('the search keeps the best quality that fits, in at most 8 encodes', async () => {
  const cases = [
    // [limit, bytes per percent, fits, quality reached, encodes (null: up to 8)]
    [null, 1000, true, 0.92, 1],
    [92_000, 1000, true, 0.92, 1],
    [91_999, 1000, true, 0.91, null],
    [61_500, 1000, true, 0.61, null],
    [30_000, 1000, true, 0.3, null],
    [29_999, 1000, false, 0.3, 2],
    [45_000, 1000, true, 0.45, null],
  ];
  for (const [limit, perPercent, fits, quality, encodes] of cases) {
    const tried = [];
    const result = await searchQuality(encoder(perPercent, tried), limit, { start: 92 });
    assert.deepEqual({ fits: result.fits, quality: result.best.quality, encodes: encodes ?? result.encodes },
      { fits, quality, encodes: result.encodes }, `limit ${limit}: tried ${tried}`);
    assert.ok(tried.length === result.encodes && tried.length <= 8, `limit ${limit}: tried ${tried}`);
    if (fits) assert.ok(limit === null || result.best.size <= limit);
  }
});
