import { test } from 'node:test';
import assert from 'node:assert/strict';

import {
  MAX_PROJECT_LAYERS, MAX_RECORD_DEPTH, depthScanner, depthReason, limitsReason,
} from '../src/model/projectlimits.js';
import { readProjectFile } from '../src/model/projectfile.js';

const depthOf = (text, piece = text.length || 1) => {
  const scanner = depthScanner();
  for (let at = 0; at < text.length; at += piece) scanner.feed(text.slice(at, at + piece));
  return scanner.deepest;
};

test('nesting is counted outside strings, in pieces cut anywhere', () => {
  const cases = [
    ['{}', 1], ['[[[]]]', 3], ['{"a":"[[[[{"}', 1], ['{"a":"\\"[[["}', 1], ['{"a":"\\\\"}', 1],
    ['{"layers":[{"bounds":{"minX":1}}]}', 4], ['"x"', 0], ['', 0],
  ];
  for (const [text, depth] of cases) {
    for (const piece of [1, 2, 3, 100]) assert.equal(depthOf(text, piece), depth, `${text} in pieces of ${piece}`);
  }
});

test('a file nested deeper than a record is refused, one as deep as allowed is not', () => {
  const nested = (n) => `${'['.repeat(n)}${']'.repeat(n)}`;
  assert.equal(depthReason('a.zanfora', depthOf(nested(MAX_RECORD_DEPTH))), null);
  assert.match(depthReason('a.zanfora', depthOf(nested(5000000))),
    /^Not opened: a\.zanfora nests its data 5000000 levels deep; a project file nests at most 64\.$/);
});

test('layers beyond the limit, in the document or any snapshot, refuse the file before it is read', () => {
  const layers = (n) => Array.from({ length: n }, (_, i) => ({ id: i + 1 }));
  const cases = [
    [{ layers: layers(MAX_PROJECT_LAYERS) }, null],
    [{ layers: layers(MAX_PROJECT_LAYERS - 1), shapes: layers(2) }, /has 10,001 layers; a project holds at most 10,000/],
    [{ layers: layers(1), historyStack: [{ layers: layers(1), shapes: [] }, { layers: layers(1000000), shapes: [] }] },
      /has 1,000,000 layers/],
    [{ layers: layers(1), historyStack: Array.from({ length: 1000000 }, () => ({ layers: [], shapes: [] })) }, null],
  ];
  for (const [record, expected] of cases) {
    const reason = limitsReason('big.zanfora', record);
    if (expected === null) assert.equal(reason, null);
    else assert.match(reason, expected);
    const read = readProjectFile('big.zanfora', JSON.stringify(record));
    if (expected === null) assert.ok(read.saved);
    else assert.match(read.reason, expected);
  }
});

test('a document too large for the web view to keep is refused; its history alone does not count', () => {
  const text = (n, ch = 'x') => ({ layers: [{ id: 1, text: ch.repeat(n) }], shapes: [] });
  assert.equal(limitsReason('t.zanfora', { ...text(2000000), historyStack: [] }), null);
  assert.match(limitsReason('t.zanfora', { ...text(6000000), historyStack: [] }), /too large to be kept/);
  assert.match(limitsReason('t.zanfora', { ...text(1500000, '漢'), historyStack: [text(1500000, '漢')] }),
    /too large to be kept/, 'wide characters count twice, the document and its snapshot together');
  const history = Array.from({ length: 40 }, () => text(200000));
  assert.equal(limitsReason('t.zanfora', { ...text(10), historyStack: [...history, text(10)], historyIndex: 40 }), null);
});
