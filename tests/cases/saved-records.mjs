// Saved records for the start-up tests of both engines: four valid records, the damaged records
// users and disks have produced, a seeded mutator that damages valid records, and the check that
// runs in the page after start-up on a stored text.
import { defaultProject, DEFAULT_FIELDS, addTextLayer, addShapeLayer, deleteShape } from '../../web/src/model/document.js';
import { makeSnapshot, pushSnapshot } from '../../web/src/model/history.js';
import { buildSavedProject } from '../../web/src/model/saved.js';
import { buildPresets } from '../../web/src/model/presets.js';

export const KEY = 'zanforaState';
export const DAMAGED_KEY = 'zanforaState.damaged';

// Deterministic random numbers (mulberry32), so every run tries the same mutations.
export function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function recordOf(doc, hist, fields) {
  return JSON.stringify(buildSavedProject(doc, hist, fields));
}

function record(doc, hist, fields) {
  pushSnapshot(hist, makeSnapshot(doc, fields));
}

// The four valid records the mutations start from.
export function validRecords() {
  const records = [];

  // The first start: the default project as its one snapshot.
  {
    const doc = defaultProject();
    const hist = { historyStack: [], historyIndex: -1 };
    record(doc, hist, DEFAULT_FIELDS);
    records.push(recordOf(doc, hist, DEFAULT_FIELDS));
  }

  // Every graphic kind from the add-shape menu, a drawn text with its bounds, edits, then two undos.
  {
    const doc = defaultProject();
    const fields = { ...DEFAULT_FIELDS, canvasWidth: '320', canvasHeight: '320', gridDivX: '6', fileName: ' cover ' };
    const hist = { historyStack: [], historyIndex: -1 };
    record(doc, hist, fields);
    for (const kind of ['circle', 'rect', 'triangle', 'sector', 'ring', 'star', 'line']) {
      addShapeLayer(doc, kind);
      doc.shapes.at(-1).posX = doc.shapes.length * 20 - 100;
      record(doc, hist, fields);
    }
    addTextLayer(doc);
    doc.layers[2].bounds = { minX: 412.5, maxX: 667.4000000000001, minY: 519.2, maxY: 560.8 };
    doc.layers[2].text = '洗練された\nデザイン';
    record(doc, hist, fields);
    hist.historyIndex -= 2;
    records.push(recordOf(doc, hist, fields));
  }

  // A design preset applied over the default project, with the selection on a graphic layer.
  {
    const doc = defaultProject();
    const hist = { historyStack: [], historyIndex: -1 };
    record(doc, hist, DEFAULT_FIELDS);
    const preset = buildPresets(2026)[4];
    Object.assign(doc, structuredClone({ layers: preset.layers, shapes: preset.shapes }));
    doc.activeLayerType = 'shape';
    doc.activeLayerId = 2;
    const fields = {
      ...DEFAULT_FIELDS, canvasWidth: String(preset.canvasWidth / 2), canvasHeight: String(preset.canvasHeight / 2),
      bgColor: preset.bgColor, gridDivX: String(preset.gridDivX), gridDivY: String(preset.gridDivY),
    };
    record(doc, hist, fields);
    records.push(recordOf(doc, hist, fields));
  }

  // No graphic layer at all, hidden text, an empty width text and a longer history.
  {
    const doc = defaultProject();
    const fields = { ...DEFAULT_FIELDS, canvasWidth: '', canvasHeight: '200', bgColor: '#fafafa', fileName: '表紙 final' };
    const hist = { historyStack: [], historyIndex: -1 };
    record(doc, hist, fields);
    deleteShape(doc, 1);
    deleteShape(doc, 2);
    record(doc, hist, fields);
    doc.layers[1].visible = false;
    for (let i = 0; i < 6; i += 1) {
      doc.layers[0].posX = i * 13 - 40;
      record(doc, hist, fields);
    }
    records.push(recordOf(doc, hist, fields));
  }
  return records;
}

// The damaged records named in the bug reports, each a stored text.
export function namedRecords() {
  const valid = JSON.parse(validRecords()[1]);
  const twoSnapshots = { ...valid, historyStack: valid.historyStack.slice(0, 2) };
  const withShape = (change) => JSON.stringify({ ...valid, shapes: [{ ...valid.shapes[0], ...change }] });
  const withText = (change) => JSON.stringify({ ...valid, layers: [{ ...valid.layers[0], ...change }] });
  const { historyIndex, ...noIndex } = valid;
  return [
    ['not JSON', '{"layers":['],
    ['an empty record', '{}'],
    ['a number', '5'],
    ['a list', '[]'],
    ['null', 'null'],
    ['a text', '"text"'],
    ['layers as a text', JSON.stringify({ ...valid, layers: 'text' })],
    ['layers as a record', JSON.stringify({ ...valid, layers: { 0: valid.layers[0] } })],
    ['shapes as a number', JSON.stringify({ ...valid, shapes: 3 })],
    ['historyStack as a record', JSON.stringify({ ...valid, historyStack: { push: 1 } })],
    ['a null layer', JSON.stringify({ ...valid, layers: [null, ...valid.layers] })],
    ['a snapshot without its lists', JSON.stringify({ ...valid, historyStack: [{}, ...valid.historyStack] })],
    ['a snapshot that is a number', JSON.stringify({ ...valid, historyStack: [1] })],
    ['posX "abc"', withText({ posX: 'abc' })],
    ['fontSize "32px"', withText({ fontSize: '32px' })],
    ['text 5 and textColor 5', withText({ text: 5, textColor: 5 })],
    ['bounds as a text', withText({ bounds: 'wide' })],
    ['a text whose toString is a text', withText({ text: { toString: 'x' } })],
    ['a colour of 5', withShape({ color: 5 })],
    ['type "constructor"', withShape({ type: 'constructor' })],
    ['type "__proto__"', withShape({ type: '__proto__' })],
    ['type "toString"', withShape({ type: 'toString' })],
    ['radius "big", angle {}, thick []', withShape({ type: 'line', radius: 'big', angle: {}, thick: [] })],
    ['a prototype key in a layer', withShape({}).replace('{"id":1,', '{"__proto__":{"type":"x"},"id":1,')],
    ['huge numbers', withShape({ radius: 1e308, posX: -1e308, posY: 1e999 }).replace('null', '1e999')],
    ['historyIndex 99 of 2', JSON.stringify({ ...twoSnapshots, historyIndex: 99 })],
    ['historyIndex -3', JSON.stringify({ ...twoSnapshots, historyIndex: -3 })],
    ['historyIndex "1"', JSON.stringify({ ...twoSnapshots, historyIndex: '1' })],
    ['no historyIndex, with snapshots', JSON.stringify(noIndex)],
    ['field texts of the wrong type', JSON.stringify({ ...valid, canvasWidth: {}, canvasHeight: [640], bgColor: 12, gridDivX: true, fileName: { toString: 1 } })],
    ['selection of the wrong type', JSON.stringify({ ...valid, activeLayerType: ['text'], activeLayerId: '2' })],
  ];
}

// --- the mutator -----------------------------------------------------------------------------------

const HOSTILE_NAMES = ['__proto__', 'constructor', 'toString', 'valueOf', 'hasOwnProperty', 'map', 'push', 'length'];
const KINDS = ['circle', 'rect', 'triangle', 'sector', 'ring', 'star', 'line'];

function pick(rng, list) {
  return list[Math.floor(rng() * list.length)];
}

function garbage(rng, depth = 0) {
  const choices = [
    () => null, () => false, () => true, () => 0, () => '', () => 'abc', () => 5, () => -3, () => 1.5,
    () => 1e308, () => -1e308, () => 2 ** 53 + 2, () => 2 ** 53 - 1, () => -(2 ** 31), () => pick(rng, HOSTILE_NAMES), () => pick(rng, KINDS),
    () => '#zzzzzz', () => '#ABCDEF', () => '12px', () => ' 7 ', () => '9'.repeat(400), () => '1e999',
    () => ({}), () => [], () => [null], () => ({ toString: 'x', valueOf: 1 }),
    () => (depth < 3 ? { [pick(rng, HOSTILE_NAMES)]: garbage(rng, depth + 1), a: [garbage(rng, depth + 1)] } : {}),
    () => (depth < 3 ? [garbage(rng, depth + 1), garbage(rng, depth + 1)] : []),
  ];
  return pick(rng, choices)();
}

// Every place in the parsed record: [parent, key] pairs, the record itself as [null, null].
function places(value, parent = null, key = null, out = []) {
  out.push([parent, key]);
  const node = parent === null ? value : parent[key];
  if (node !== null && typeof node === 'object') {
    for (const k of Object.keys(node)) places(value, node, Array.isArray(node) ? Number(k) : k, out);
  }
  return out;
}

// One structural damage to the parsed record (in place); returns the possibly replaced root.
function damage(rng, root) {
  const [parent, key] = pick(rng, places(root));
  const node = parent === null ? root : parent[key];
  const put = (v) => { if (parent === null) root = v; else parent[key] = v; };
  const op = Math.floor(rng() * 8);
  if (op === 0 && parent !== null) {
    if (Array.isArray(parent)) parent.splice(key, 1); else delete parent[key];
  } else if (op === 1 && node !== null && typeof node === 'object' && !Array.isArray(node)) {
    // An extra field, often one named like a built-in.
    Object.defineProperty(node, rng() < 0.7 ? pick(rng, HOSTILE_NAMES) : 'extra', {
      value: garbage(rng), enumerable: true, writable: true, configurable: true,
    });
  } else if (op === 2 && node !== null && typeof node === 'object') {
    put(Array.isArray(node) ? { ...node } : Object.values(node)); // list and record swapped
  } else if (op === 3 && Array.isArray(node)) {
    node.push(rng() < 0.5 ? garbage(rng) : structuredClone(node[0] ?? {}));
  } else if (op === 4 && parent !== null && key === 'type') {
    put(pick(rng, HOSTILE_NAMES));
  } else {
    put(garbage(rng));
  }
  return root;
}

// Damage at the level of the text: cut short, a stray character, an overflowing number.
function damageText(rng, text) {
  const at = Math.floor(rng() * text.length);
  const op = Math.floor(rng() * 3);
  if (op === 0) return text.slice(0, at);
  if (op === 1) return text.slice(0, at) + pick(rng, ['"', '{', ']', ',', '\\', 'x']) + text.slice(at);
  return text.replace(/-?\d+(\.\d+)?/g, (m) => (rng() < 0.05 ? '1e999' : m));
}

// `count` damaged texts of the valid records, the same for the same seed.
export function mutants(seed, count) {
  const rng = random(seed);
  const bases = validRecords();
  const out = [];
  for (let i = 0; i < count; i += 1) {
    const base = bases[i % bases.length];
    if (rng() < 0.1) {
      out.push(damageText(rng, base));
      continue;
    }
    let root = JSON.parse(base);
    const times = 1 + Math.floor(rng() * 3);
    for (let t = 0; t < times; t += 1) root = damage(rng, root);
    // JSON.stringify of an own "__proto__" field writes it, as a stored text would hold it.
    out.push(JSON.stringify(root) ?? 'undefined');
  }
  return out;
}

// --- the check in the page -------------------------------------------------------------------------

// Runs in the page (Chromium or WebKitGTK): for each stored text, start-up on it, then NEW, undo and
// redo through the buttons, then the record written back. Returns one [index, what went wrong] per
// broken text. Self-contained, since it is sent to the page as source text.
export async function checkStartUps({ texts, key, damagedKey }) {
  const z = window.zanfora;
  const uncaught = [];
  const onError = (event) => uncaught.push(String(event.error?.message ?? event.message));
  const onRejection = (event) => uncaught.push(String(event.reason?.message ?? event.reason));
  window.addEventListener('error', onError);
  window.addEventListener('unhandledrejection', onRejection);
  const colour = /^#[0-9A-Fa-f]{6}$/;
  const kinds = ['circle', 'rect', 'triangle', 'sector', 'ring', 'star', 'line'];
  const isRecord = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
  const isInt = (v) => Number.isSafeInteger(v);
  const soundText = (l) => isRecord(l) && isInt(l.id) && typeof l.text === 'string' &&
    typeof l.fontFamily === 'string' && Number.isFinite(l.fontSize) && colour.test(l.textColor) &&
    [l.isBold, l.isItalic, l.isUnderline, l.visible].every((b) => typeof b === 'boolean') &&
    Number.isFinite(l.posX) && Number.isFinite(l.posY) &&
    (l.bounds === undefined || (isRecord(l.bounds) && ['minX', 'maxX', 'minY', 'maxY'].every((k) => Number.isFinite(l.bounds[k]))));
  const soundShape = (s) => isRecord(s) && isInt(s.id) && kinds.includes(s.type) && Number.isFinite(s.radius) &&
    colour.test(s.color) && Number.isFinite(s.posX) && Number.isFinite(s.posY) &&
    typeof s.visible === 'boolean' && typeof s.isFront === 'boolean' &&
    (s.angle === undefined || Number.isFinite(s.angle)) && (s.thick === undefined || Number.isFinite(s.thick));
  const soundDoc = (d) => Array.isArray(d.layers) && d.layers.every(soundText) &&
    Array.isArray(d.shapes) && d.shapes.every(soundShape) &&
    ['text', 'shape'].includes(d.activeLayerType) && isInt(d.activeLayerId) &&
    ['canvasWidth', 'canvasHeight', 'gridDivX', 'gridDivY'].every((f) => typeof d[f] === 'string' || d[f] === undefined) &&
    colour.test(d.bgColor);
  const soundRecord = (text) => {
    let r;
    try { r = JSON.parse(text); } catch { return 'not JSON'; }
    if (!isRecord(r) || !soundDoc(r)) return 'document';
    if (typeof r.fileName !== 'string') return 'file name';
    if (!Array.isArray(r.historyStack) || r.historyStack.length === 0 || !r.historyStack.every(soundDoc)) return 'history';
    if (!isInt(r.historyIndex) || r.historyIndex < 0 || r.historyIndex >= r.historyStack.length) return 'history index';
    return null;
  };
  const texts2 = (layers) => JSON.stringify(layers.map((l) => [l.id, l.text, l.posX, l.posY]));
  const broken = [];
  for (let i = 0; i < texts.length; i += 1) {
    const problems = [];
    uncaught.length = 0;
    try {
      localStorage.removeItem(key);
      localStorage.removeItem(damagedKey);
      localStorage.setItem(key, texts[i]);
      const canvas = z.el.thumbnailCanvas;
      canvas.width = 0;
      await z.restart();
      const { state, el } = z;
      const corner = canvas.width > 0 ? canvas.getContext('2d').getImageData(0, 0, 1, 1).data : [];
      if (canvas.width < 1 || corner[3] !== 255) problems.push('no composed preview');
      if (el.layerList.children.length !== state.layers.length || el.shapeList.children.length !== state.shapes.length) {
        problems.push('cards not built');
      }
      if (localStorage.getItem(key) !== texts[i] && localStorage.getItem(damagedKey) !== texts[i]) {
        problems.push('stored text neither taken over nor kept aside');
      }
      const before = state.layers.length;
      el.addLayerBtn.click();
      const top = state.historyIndex;
      if (state.layers.length !== before + 1 || el.layerList.children.length !== before + 1 ||
          !Number.isInteger(top) || top !== state.historyStack.length - 1 || top < 1 || el.undoBtn.disabled) {
        problems.push('NEW');
      } else {
        el.undoBtn.click();
        if (state.historyIndex !== top - 1 || texts2(state.layers) !== texts2(state.historyStack[top - 1].layers) ||
            el.redoBtn.disabled) problems.push('undo');
        el.redoBtn.click();
        if (state.historyIndex !== top || state.layers.length !== before + 1 ||
            state.layers.at(-1).text !== 'NEW NODE ELEMENT') problems.push('redo');
      }
      const written = soundRecord(localStorage.getItem(key));
      if (written) problems.push(`record written back: ${written}`);
    } catch (error) {
      problems.push(`threw ${error && error.message}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 0)); // errors of the draws just made
    if (uncaught.length) problems.push(`uncaught ${uncaught.join('; ')}`);
    if (problems.length) broken.push([i, problems.join(', ')]);
  }
  window.removeEventListener('error', onError);
  window.removeEventListener('unhandledrejection', onRejection);
  return broken;
}
