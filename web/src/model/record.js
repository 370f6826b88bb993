// Reading a stored project record (the saved project, or a project file with the same content) into
// values the page can use. Pure: plain data in, plain data out.
//
// A record is usable when its structure is: a JSON object whose layer lists and history list are
// lists (where they are given at all), whose entries are records, and whose snapshots hold both
// layer lists. Anything less is refused whole, so that the caller can keep the text aside and start
// afresh. Inside a usable record every field value is read by the rules that apply to what a person
// types: whole numbers from their leading digits, the values a card shows where there is none, and
// colours only as "#" and six hex digits. Fields are looked up as own properties only, so a stored
// name such as "constructor" or "__proto__" never reaches a built-in.
import { readWholeNumber } from './numbers.js';
import { DEFAULT_FIELDS } from './document.js';
import { COLOUR_TEXT, isColourText } from './colour.js';
import { STYLE_FIELDS, readStyleField } from './textstyle.js';
import { IMAGE_KIND, readImageFields } from './images.js';

export const KINDS = Object.freeze(['circle', 'rect', 'triangle', 'sector', 'ring', 'star', 'line']);

export { COLOUR_TEXT, isColourText };

// What the cards and the add controls show where a stored value cannot be read.
const NEW_TEXT = { text: '', fontFamily: "'Oswald', sans-serif", fontSize: 20, textColor: '#000000' };
const NEW_SHAPE = { type: KINDS[0], radius: 10, color: '#000000' };

const own = (object, key) => Object.hasOwn(object, key);
const isRecord = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);

// The "usable" test of stored top-level fields: present and not null, false, 0 or "".
const usable = (value) => value !== undefined && value !== null && value !== false && value !== 0 && value !== '';

class UnusableRecord extends TypeError {
  constructor(message) {
    super(`stored record: ${message}`);
    this.name = 'TypeError';
  }
}

// A number as a whole-number field reads it: safe integers as they are, anything else through its
// text ("12px" is 12, 52.5 is 52, 1e308 is 1, "abc" is the fallback), as the field would read it.
function numberOf(value, fallback) {
  if (Number.isSafeInteger(value)) return value;
  const text = typeof value === 'string' ? value : typeof value === 'number' ? String(value) : '';
  const read = readWholeNumber(text, fallback);
  return Number.isSafeInteger(read) ? read : fallback;
}

// The text a field would show: strings as they are, numbers and booleans written out, else nothing.
function textOf(value) {
  if (typeof value === 'string') return value;
  if (typeof value === 'number' || typeof value === 'boolean') return String(value);
  return undefined;
}

const colourOf = (value, fallback) => (isColourText(value) ? value : fallback);

// Every own field of `raw` but "__proto__" (which an assignment would take as the prototype),
// then the known ones read by their rules.
function copyFields(raw) {
  const out = {};
  for (const key of Object.keys(raw)) if (key !== '__proto__') out[key] = raw[key];
  return out;
}

function boundsOf(raw) {
  if (!isRecord(raw)) return undefined;
  const box = {};
  for (const key of ['minX', 'maxX', 'minY', 'maxY']) {
    if (!own(raw, key) || typeof raw[key] !== 'number' || !Number.isFinite(raw[key])) return undefined;
    box[key] = raw[key];
  }
  return box;
}

// Ids that cannot be read are given fresh ones after the largest readable id of the list.
function giveIds(list) {
  let largest = 0;
  const missing = [];
  for (const layer of list) {
    const id = readId(layer.id);
    if (id === null) missing.push(layer);
    else {
      layer.id = id;
      largest = Math.max(largest, id);
    }
  }
  for (const layer of missing) layer.id = ++largest;
  return list;
}

// Ids far beyond any count of layers are taken as unreadable too: new ids count on from the largest,
// and must stay whole numbers.
const MAX_ID = 2 ** 32;

function readId(value) {
  const read = typeof value === 'number' ? value : typeof value === 'string' ? readWholeNumber(value, 0) : 0;
  return Number.isInteger(read) && read >= 1 && read <= MAX_ID ? read : null;
}

function readTextLayer(raw) {
  const layer = copyFields(raw);
  layer.text = textOf(raw.text) ?? NEW_TEXT.text;
  layer.fontFamily = typeof raw.fontFamily === 'string' ? raw.fontFamily : NEW_TEXT.fontFamily;
  layer.fontSize = numberOf(raw.fontSize, NEW_TEXT.fontSize);
  layer.textColor = colourOf(raw.textColor, NEW_TEXT.textColor);
  for (const flag of ['isBold', 'isItalic', 'isUnderline', 'visible']) layer[flag] = Boolean(raw[flag]);
  layer.posX = numberOf(raw.posX, 0);
  layer.posY = numberOf(raw.posY, 0);
  // The text styles are optional: absent stays absent (off), present ones read by their own rules.
  for (const key of Object.keys(STYLE_FIELDS)) {
    if (own(raw, key)) layer[key] = readStyleField(key, raw[key], numberOf);
  }
  if (own(raw, 'bounds')) {
    const bounds = boundsOf(raw.bounds);
    if (bounds) layer.bounds = bounds;
    else delete layer.bounds; // drawn again at the next composition
  }
  return layer;
}

// An image layer shares the position, visibility and front flag; its own fields follow their rules.
function readImageLayer(raw) {
  const layer = copyFields(raw);
  layer.type = IMAGE_KIND;
  layer.posX = numberOf(raw.posX, 0);
  layer.posY = numberOf(raw.posY, 0);
  layer.visible = Boolean(raw.visible);
  layer.isFront = Boolean(raw.isFront);
  return readImageFields(layer, raw, numberOf);
}

function readShapeLayer(raw) {
  if (raw.type === IMAGE_KIND) return readImageLayer(raw);
  const layer = copyFields(raw);
  layer.type = typeof raw.type === 'string' && KINDS.includes(raw.type) ? raw.type : NEW_SHAPE.type;
  layer.radius = numberOf(raw.radius, NEW_SHAPE.radius);
  layer.color = colourOf(raw.color, NEW_SHAPE.color);
  layer.posX = numberOf(raw.posX, 0);
  layer.posY = numberOf(raw.posY, 0);
  layer.visible = Boolean(raw.visible);
  layer.isFront = Boolean(raw.isFront);
  // Optional: absent stays absent, since a missing angle and thickness have meanings of their own.
  if (own(raw, 'angle')) layer.angle = numberOf(raw.angle, 0);
  if (own(raw, 'thick')) layer.thick = numberOf(raw.thick, 5);
  return layer;
}

function readList(value, where, readEntry) {
  if (!Array.isArray(value)) throw new UnusableRecord(`${where} is not a list`);
  return giveIds(value.map((entry, i) => {
    if (!isRecord(entry)) throw new UnusableRecord(`${where}[${i}] is not a record`);
    return readEntry(entry);
  }));
}

const selectionType = (value) => (value === 'text' || value === 'shape' ? value : 'text');
const selectionId = (value) => readId(value) ?? 1;

function readSnapshot(raw, i) {
  const where = `historyStack[${i}]`;
  if (!isRecord(raw)) throw new UnusableRecord(`${where} is not a record`);
  const snapshot = copyFields(raw);
  snapshot.layers = readList(raw.layers, `${where}.layers`, readTextLayer);
  snapshot.shapes = readList(raw.shapes, `${where}.shapes`, readShapeLayer);
  snapshot.activeLayerType = selectionType(raw.activeLayerType);
  snapshot.activeLayerId = selectionId(raw.activeLayerId);
  snapshot.canvasWidth = textOf(raw.canvasWidth) ?? DEFAULT_FIELDS.canvasWidth;
  snapshot.canvasHeight = textOf(raw.canvasHeight) ?? DEFAULT_FIELDS.canvasHeight;
  snapshot.bgColor = colourOf(raw.bgColor, DEFAULT_FIELDS.bgColor);
  // A missing grid text is restored as the field's default; one of the wrong kind is as good as missing.
  for (const key of ['gridDivX', 'gridDivY']) {
    if (!own(raw, key)) continue;
    const text = textOf(raw[key]);
    if (text === undefined) delete snapshot[key];
    else snapshot[key] = text;
  }
  return snapshot;
}

// A stored index inside the list; none, or one that cannot be read, means the last snapshot, so
// the first edit after loading keeps the stored history.
function readIndex(value, length) {
  if (length === 0) return -1;
  const index = typeof value === 'number' && Number.isFinite(value) ? Math.trunc(value)
    : typeof value === 'string' ? readWholeNumber(value, NaN) : NaN;
  if (Number.isNaN(index)) return length - 1;
  return Math.min(Math.max(index, 0), length - 1);
}

// The values to take over from a parsed record: {doc, history, fields}. `doc` and `fields` hold only
// the fields the record gives usably (the caller keeps its own values for the rest); `history` is
// always whole. Throws a TypeError when the record's structure cannot be used.
export function readProjectRecord(record) {
  if (!isRecord(record)) {
    throw new UnusableRecord(record === null ? 'null' : Array.isArray(record) ? 'a list' : `a ${typeof record}`);
  }
  const given = (key) => own(record, key) && usable(record[key]);
  if (!given('layers') && !given('shapes') && !given('historyStack')) {
    throw new UnusableRecord('holds neither layers nor history');
  }
  const doc = {};
  if (given('layers')) doc.layers = readList(record.layers, 'layers', readTextLayer);
  if (given('shapes')) doc.shapes = readList(record.shapes, 'shapes', readShapeLayer);
  if (given('activeLayerType')) doc.activeLayerType = selectionType(record.activeLayerType);
  if (given('activeLayerId')) doc.activeLayerId = selectionId(record.activeLayerId);

  let historyStack = [];
  if (given('historyStack')) {
    if (!Array.isArray(record.historyStack)) throw new UnusableRecord('historyStack is not a list');
    historyStack = record.historyStack.map(readSnapshot);
  }
  const history = { historyStack, historyIndex: readIndex(own(record, 'historyIndex') ? record.historyIndex : undefined, historyStack.length) };

  const fields = {};
  for (const key of ['canvasWidth', 'canvasHeight', 'gridDivX', 'gridDivY', 'fileName']) {
    const text = given(key) ? textOf(record[key]) : undefined;
    if (text !== undefined) fields[key] = text;
  }
  if (given('bgColor') && isColourText(record.bgColor)) fields.bgColor = record.bgColor;
  return { doc, history, fields };
}

// A stored text to the values to take over, or the reason it cannot be used: {project} or {error}.
// Never throws.
export function parseProjectRecord(text) {
  try {
    return { project: readProjectRecord(JSON.parse(text)) };
  } catch (error) {
    return { error };
  }
}
