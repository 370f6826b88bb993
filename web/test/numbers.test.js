import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readWholeNumber, roundHalfUp } from '../src/model/numbers.js';

test('readWholeNumber takes the leading integer or the fallback', () => {
  const cases = [
    ['12.7', 12], ['-3', -3], ['1e3', 1], ['', 99], ['0', 99], ['  7px', 7], ['+5', 5],
    ['-0', 99], ['abc', 99], ['\t\n 42', 42], ['px7', 99], [undefined, 99], [null, 99], [640, 640],
  ];
  for (const [text, expected] of cases) {
    assert.equal(readWholeNumber(text, 99), expected, `"${text}"`);
  }
});

test('roundHalfUp sends halves towards positive infinity and never yields -0', () => {
  const cases = [[-52.5, -52], [2.5, 3], [-0.5, 0], [-0.4, 0], [-1.5, -1], [7.49, 7], [-7.51, -8], [3, 3]];
  for (const [x, expected] of cases) {
    assert.ok(Object.is(roundHalfUp(x), expected), `${x} -> ${roundHalfUp(x)}`);
  }
});
