import { test } from 'node:test';
import assert from 'node:assert/strict';

import { copiesInOrder, generationOf, highestGeneration, sameRecord, withGeneration } from '../src/model/newest.js';

const record = (generation, extra = '') => JSON.stringify(withGeneration({ layers: [], fileName: `f${extra}` }, generation));

test('the generation is read off the end of the text the page writes', () => {
  assert.equal(generationOf(record(41)), 41);
  assert.equal(generationOf('{"layers":[]}'), 0);
  assert.equal(generationOf('{"savedGeneration":7,"layers":[]}'), 0, 'only where the page writes it');
  assert.equal(generationOf(`${record(3).slice(0, -1)}`), 0, 'a text cut short');
  assert.equal(generationOf(null), 0);
});

test('the newest copy goes first; a local record of an earlier release before any copy', () => {
  const order = (texts) => copiesInOrder(texts).map((c) => `${c.source}:${c.generation}`);
  const g = (generation) => ({ generation, bytes: 10 });
  const cases = [
    [{ local: record(5), current: g(7), previous: g(6) }, ['current:7', 'previous:6', 'local:5']],
    [{ local: record(7), current: g(7), previous: g(6) }, ['local:7', 'current:7', 'previous:6']],
    [{ local: null, current: g(2), previous: g(1) }, ['current:2', 'previous:1']],
    [{ local: '', current: null, previous: g(1) }, ['previous:1']],
    [{ local: '{"layers":[]}', current: g(9) }, ['local:0', 'current:9']],
    [{ local: 'garbage', current: g(9) }, ['local:0', 'current:9']],
    [{ local: record(3), current: g(0) }, ['local:3', 'current:0']],
    [{}, []],
  ];
  for (const [texts, expected] of cases) assert.deepEqual(order(texts), expected, JSON.stringify(texts));
  assert.equal(highestGeneration(copiesInOrder({ local: record(5), current: g(7) })), 7);
});

test('records that differ only in their generation are the same record', () => {
  assert.ok(sameRecord(record(1), record(2)));
  assert.ok(!sameRecord(record(1), record(1, 'x')));
  assert.ok(!sameRecord(record(1), null));
  assert.ok(sameRecord('{"a":1}', '{"a":1}'));
});
