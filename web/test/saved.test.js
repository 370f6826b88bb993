import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  STORAGE_KEY, DAMAGED_KEY, DAMAGED_KEPT, DAMAGED_LOST, WRITE_WARNING, READ_WARNING,
  buildSavedProject, writeSavedProject, readSavedProject, trimmedWarning,
} from '../src/model/saved.js';
import { makeSnapshot, pushSnapshot, keepSnapshotRange } from '../src/model/history.js';
import { defaultProject, DEFAULT_FIELDS } from '../src/model/document.js';

// A Web Storage stand-in that refuses, as browsers do, once key and value together pass a number of
// UTF-16 units.
function fakeStorage(limit = Infinity) {
  const items = new Map();
  return {
    items,
    setCalls: 0,
    getItem: (key) => (items.has(key) ? items.get(key) : null),
    removeItem: (key) => { items.delete(key); },
    setItem(key, value) {
      this.setCalls++;
      let used = key.length + value.length;
      for (const [k, v] of items) if (k !== key) used += k.length + v.length;
      if (used > limit) {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      }
      items.set(key, String(value));
    },
  };
}

const throwing = (error) => ({
  getItem() { throw error; },
  setItem() { throw error; },
});

function warnings() {
  const seen = [];
  const warn = (...parts) => seen.push(parts);
  return { seen, warn };
}

// A history of `count` records of the default project, each with one edit, at `index`.
function project(count, index = count - 1) {
  const doc = defaultProject();
  const hist = { historyStack: [], historyIndex: -1 };
  for (let i = 0; i < count; i++) {
    doc.layers[0].text = `edit ${String(i).padStart(4, '0')}`; // equal lengths
    pushSnapshot(hist, makeSnapshot(doc, DEFAULT_FIELDS));
  }
  hist.historyIndex = index;
  return { doc, hist };
}

test('the record: fields in order, compact JSON, non-ASCII text as it is', () => {
  const { doc, hist } = project(1);
  doc.layers[0].text = '洗練された "デザイン"';
  const record = buildSavedProject(doc, hist, { ...DEFAULT_FIELDS, canvasWidth: '' });
  assert.deepEqual(Object.keys(record), [
    'layers', 'shapes', 'activeLayerType', 'activeLayerId', 'historyStack', 'historyIndex',
    'canvasWidth', 'canvasHeight', 'bgColor', 'gridDivX', 'gridDivY', 'fileName',
  ]);
  const storage = fakeStorage();
  assert.deepEqual(writeSavedProject(storage, record, assert.fail), { saved: true, kept: null });
  const text = storage.items.get(STORAGE_KEY);
  assert.ok(text.startsWith('{"layers":[{"id":1,"text":"洗練された \\"デザイン\\"",'), text.slice(0, 60));
  assert.ok(text.includes(',"historyIndex":0,"canvasWidth":"","canvasHeight":"630",'));
  assert.ok(text.endsWith('"fileName":"dorivevu-vor-izazoduva"}'));
  assert.doesNotMatch(text, /\\u|\n/);
});

test('reading: what is taken over from a stored record', () => {
  const snap = (n) => ({ layers: [], shapes: [], activeLayerType: 'text', activeLayerId: 1,
    canvasWidth: '1200', canvasHeight: '630', bgColor: '#0f172a', gridDivX: '12', gridDivY: '12', n });
  const snaps = [snap(0), snap(1)];
  const layer = { id: 4, text: 'A', fontFamily: 'serif', fontSize: 9, textColor: '#ffffff', isBold: false,
    isItalic: false, isUnderline: false, posX: 0, posY: 0, visible: true };
  const full = {
    layers: [layer], shapes: [], activeLayerType: 'shape', activeLayerId: 2,
    historyStack: snaps, historyIndex: 1, canvasWidth: '800', canvasHeight: '600',
    bgColor: '#123456', gridDivX: '5', gridDivY: '6', fileName: 'cover',
  };
  const cases = [
    // [name, stored record, expected doc, expected history, expected fields]
    ['everything usable, empty list included', full,
      { layers: [layer], shapes: [], activeLayerType: 'shape', activeLayerId: 2 },
      { historyStack: snaps, historyIndex: 1 },
      { canvasWidth: '800', canvasHeight: '600', bgColor: '#123456', gridDivX: '5', gridDivY: '6', fileName: 'cover' }],
    ['no historyIndex: the last snapshot', { historyStack: snaps },
      {}, { historyStack: snaps, historyIndex: 1 }, {}],
    ['historyIndex clamped into the list', { historyStack: snaps, historyIndex: 99 },
      {}, { historyStack: snaps, historyIndex: 1 }, {}],
    ['historyIndex below the list', { historyStack: snaps, historyIndex: -3 },
      {}, { historyStack: snaps, historyIndex: 0 }, {}],
    ['historyIndex that is not a number: the last snapshot', { historyStack: snaps, historyIndex: null },
      {}, { historyStack: snaps, historyIndex: 1 }, {}],
    ['0, null, false and "" are not usable',
      { activeLayerId: 0, activeLayerType: null, layers: [], shapes: false, canvasWidth: '', bgColor: '', historyStack: 0 },
      { layers: [] }, { historyStack: [], historyIndex: -1 }, {}],
    ['field values read as a person\'s entries',
      { layers: [], activeLayerId: '3x', activeLayerType: 'neither', canvasHeight: 7, gridDivX: {}, bgColor: 'red' },
      { layers: [], activeLayerId: 3, activeLayerType: 'text' }, { historyStack: [], historyIndex: -1 }, { canvasHeight: '7' }],
  ];
  for (const [name, stored, doc, history, fields] of cases) {
    const storage = fakeStorage();
    storage.setItem(STORAGE_KEY, JSON.stringify(stored));
    assert.deepEqual(readSavedProject(storage, assert.fail), { doc, history, fields }, name);
  }
});

test('reading: no record gives null quietly; an unusable one gives null and the warning, its text kept aside', () => {
  for (const text of [undefined, '']) {
    const storage = fakeStorage();
    if (text !== undefined) storage.setItem(STORAGE_KEY, text);
    assert.equal(readSavedProject(storage, assert.fail), null);
  }
  const denied = new DOMException('denied', 'SecurityError');
  const cases = [
    ['not JSON', '{"layers":[', SyntaxError],
    ['stored null', 'null', TypeError],
    ['an empty record', '{}', TypeError],
    ['a number', '5', TypeError],
    ['a list', '[]', TypeError],
    ['layers as a text', '{"layers":"text"}', TypeError],
    ['a layer that is not a record', '{"layers":[null]}', TypeError],
    ['a snapshot without its lists', '{"layers":[],"historyStack":[{}]}', TypeError],
  ];
  for (const [name, text, kind] of cases) {
    const storage = fakeStorage();
    storage.setItem(STORAGE_KEY, text);
    storage.setItem(DAMAGED_KEY, 'an older damaged text');
    const { seen, warn } = warnings();
    assert.equal(readSavedProject(storage, warn), null, name);
    assert.equal(seen.length, 1, name);
    assert.equal(seen[0][0], READ_WARNING);
    assert.ok(seen[0][1] instanceof kind, name);
    assert.equal(seen[0][2], DAMAGED_KEPT, name);
    assert.equal(storage.items.get(DAMAGED_KEY), text, name);
    assert.equal(storage.items.get(STORAGE_KEY), text, name);
  }
  const { seen, warn } = warnings();
  assert.equal(readSavedProject(throwing(denied), warn), null);
  assert.deepEqual(seen, [[READ_WARNING, denied]]);
});

test('a damaged text that does not fit beside the record replaces it; one that cannot be kept is said so', () => {
  const text = `{"layers":${'x'.repeat(100)}`;
  const storage = fakeStorage(STORAGE_KEY.length + text.length + 20);
  storage.setItem(STORAGE_KEY, text);
  const { seen, warn } = warnings();
  assert.equal(readSavedProject(storage, warn), null);
  assert.equal(seen[0][2], DAMAGED_KEPT);
  assert.equal(storage.items.get(DAMAGED_KEY), text);
  assert.equal(storage.items.has(STORAGE_KEY), false);

  const tight = fakeStorage(STORAGE_KEY.length + text.length);
  tight.setItem(STORAGE_KEY, text);
  const lost = warnings();
  assert.equal(readSavedProject(tight, lost.warn), null);
  assert.equal(lost.seen[0][2], DAMAGED_LOST);
});

test('a refused write warns and leaves the stored record as it was', () => {
  const denied = new DOMException('denied', 'SecurityError');
  const { doc, hist } = project(2);
  const { seen, warn } = warnings();
  assert.deepEqual(writeSavedProject(throwing(denied), buildSavedProject(doc, hist, DEFAULT_FIELDS), warn),
    { saved: false, full: false });
  assert.deepEqual(seen, [[WRITE_WARNING, denied]]);
});

// The stored record must keep the current document and the snapshot at the index, and must be the
// in-memory history trimmed the same way.
function assertTrimmedWrite(storage, doc, hist, trim) {
  const before = structuredClone(hist);
  keepSnapshotRange(hist, trim);
  const text = storage.items.get(STORAGE_KEY);
  assert.equal(text, JSON.stringify(buildSavedProject(doc, hist, DEFAULT_FIELDS)));
  const stored = JSON.parse(text);
  assert.deepEqual(stored.layers, doc.layers);
  assert.deepEqual(stored.historyStack[stored.historyIndex], before.historyStack[before.historyIndex]);
  return stored;
}

test('over the quota the oldest snapshots go, as few as needed, and the rest is stored', () => {
  const { doc, hist } = project(40);
  const full = JSON.stringify(buildSavedProject(doc, hist, DEFAULT_FIELDS));
  const perSnapshot = JSON.stringify(hist.historyStack[0]).length + 1;
  const limit = STORAGE_KEY.length + full.length - 5 * perSnapshot + 10; // 5 too many, nearly 6
  const storage = fakeStorage(limit);
  const { seen, warn } = warnings();

  const { saved, kept: trim } = writeSavedProject(storage, buildSavedProject(doc, hist, DEFAULT_FIELDS), warn);
  assert.equal(saved, true);
  assert.deepEqual(trim, { start: 5, end: 40 });
  assert.equal(seen.length, 1);
  // Stored after all: the warning tells what was given up, not that the save was skipped.
  assert.equal(seen[0][0], '保存容量の上限のため古い履歴 5 件を削除して保存:');
  assert.equal(seen[0][1].name, 'QuotaExceededError');
  const stored = assertTrimmedWrite(storage, doc, hist, trim);
  assert.equal(stored.historyIndex, 34);
  assert.equal(stored.historyStack[0].layers[0].text, 'edit 0005');
});

test('over the quota with an undone branch: older snapshots first, then the redo branch', () => {
  const perSnapshot = JSON.stringify(project(1).hist.historyStack[0]).length + 1;
  const cases = [
    // [snapshots, index, snapshots that fit, expected trim]
    [30, 20, 15, { start: 15, end: 30 }],
    [30, 10, 15, { start: 10, end: 11 }], // 20 from the index on are still too many
  ];
  for (const [count, index, fitting, expected] of cases) {
    const { doc, hist } = project(count, index);
    const bare = JSON.stringify(buildSavedProject(doc, { historyStack: [], historyIndex: index }, DEFAULT_FIELDS));
    const storage = fakeStorage(STORAGE_KEY.length + bare.length + fitting * perSnapshot);
    const { kept: trim } = writeSavedProject(storage, buildSavedProject(doc, hist, DEFAULT_FIELDS), () => {});
    assert.deepEqual(trim, expected, `${count} at ${index}`);
    assertTrimmedWrite(storage, doc, hist, trim);
  }
});

test('when not even the current snapshot fits, the previous record stays and memory is untouched', () => {
  const { doc, hist } = project(3, 0);
  const storage = fakeStorage(200);
  storage.items.set(STORAGE_KEY, 'previous');
  const { seen, warn } = warnings();
  assert.deepEqual(writeSavedProject(storage, buildSavedProject(doc, hist, DEFAULT_FIELDS), warn), { saved: false, full: true });
  assert.equal(seen[0][0], WRITE_WARNING);
  assert.equal(storage.items.get(STORAGE_KEY), 'previous');
});

test('trimming a long history takes a handful of attempts, not one per snapshot', () => {
  const { doc, hist } = project(5000);
  const full = JSON.stringify(buildSavedProject(doc, hist, DEFAULT_FIELDS));
  const limit = Math.floor(full.length * 0.6);
  const storage = fakeStorage(limit);
  const { kept: trim } = writeSavedProject(storage, buildSavedProject(doc, hist, DEFAULT_FIELDS), () => {});
  assert.ok(storage.setCalls <= 30, `${storage.setCalls} writes`);
  assert.ok(trim.start > 1900 && trim.start < 2100, `dropped ${trim.start}`);
  // As few as needed: keeping one more snapshot would not have fit.
  const oneMore = JSON.stringify(buildSavedProject(doc, {
    historyStack: hist.historyStack.slice(trim.start - 1), historyIndex: hist.historyIndex - trim.start + 1,
  }, DEFAULT_FIELDS));
  assert.ok(STORAGE_KEY.length + oneMore.length > limit);
  assertTrimmedWrite(storage, doc, hist, trim);
});

test('a record written whole loads back unchanged', () => {
  const { doc, hist } = project(3, 1);
  doc.layers[0].bounds = { minX: 0.1 + 0.2, maxX: 1e-7, minY: -3.5, maxY: 12 };
  const fields = { ...DEFAULT_FIELDS, gridDivY: '4', fileName: ' spaced name ' };
  const storage = fakeStorage();
  writeSavedProject(storage, buildSavedProject(doc, hist, fields), assert.fail);
  const { gridDivY, fileName, canvasWidth } = readSavedProject(storage, assert.fail).fields;
  assert.deepEqual({ gridDivY, fileName, canvasWidth }, { gridDivY: '4', fileName: ' spaced name ', canvasWidth: '1200' });
  const read = readSavedProject(storage, assert.fail);
  assert.deepEqual(read.doc.layers, doc.layers);
  assert.deepEqual(read.history, hist);
});

test('the written text is JSON.stringify of the record, whatever the history holds', () => {
  const { doc, hist } = project(3);
  const damaged = [hist.historyStack[0], null, 5, undefined, { layers: 'x', extra: [1, { a: undefined }] }];
  damaged[7] = hist.historyStack[2]; // holes are null in JSON
  const cases = [hist, { historyStack: damaged, historyIndex: 1 }, { historyStack: 'not a list', historyIndex: 0 },
    { historyStack: [], historyIndex: -1 }];
  for (const h of cases) {
    const record = buildSavedProject(doc, h, DEFAULT_FIELDS);
    const storage = fakeStorage();
    writeSavedProject(storage, record, assert.fail);
    assert.equal(storage.items.get(STORAGE_KEY), JSON.stringify(record));
  }
});

test('each snapshot is serialised once: later writes reuse its text', () => {
  const { doc, hist } = project(2);
  const reads = { made: 0, loaded: 0 };
  const counting = (snapshot, kind) => {
    const { layers } = snapshot;
    Object.defineProperty(snapshot, 'layers', { enumerable: true, get: () => { reads[kind]++; return layers; } });
  };
  // One made here (its text made with it), one as a stored history brings it (text made at its first write).
  counting(hist.historyStack[1], 'made');
  const loaded = JSON.parse(JSON.stringify(hist.historyStack[0]));
  counting(loaded, 'loaded');
  pushSnapshot(hist, loaded);
  const storage = fakeStorage();
  for (let i = 0; i < 3; i++) {
    doc.layers[0].text = `write ${i}`;
    writeSavedProject(storage, buildSavedProject(doc, hist, DEFAULT_FIELDS), assert.fail);
  }
  assert.deepEqual(reads, { made: 0, loaded: 1 });
  assert.equal(storage.items.get(STORAGE_KEY), JSON.stringify(buildSavedProject(doc, hist, DEFAULT_FIELDS)));
});

test('the warning of a trimmed write counts what was dropped', () => {
  assert.equal(trimmedWarning(3, 0), '保存容量の上限のため古い履歴 3 件を削除して保存:');
  assert.equal(trimmedWarning(2, 4), '保存容量の上限のため古い履歴 2 件とやり直し用の履歴 4 件を削除して保存:');
  assert.equal(trimmedWarning(0, 1), '保存容量の上限のためやり直し用の履歴 1 件を削除して保存:');
});
