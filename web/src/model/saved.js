// The saved project: one compact JSON record under one local-storage key, holding the document,
// the canvas-field texts, the file name and the whole edit history. `storage` is anything with the
// Web Storage getItem/setItem methods; `warn(text, error)` receives the console warnings.

import { snapshotText } from './history.js';
import { objectText, listText } from './jsontext.js';

export const STORAGE_KEY = 'zanforaState';
export const WRITE_WARNING = 'ローカル環境のセキュリティ制限により保存スキップ:';
export const READ_WARNING = '保存データの読み込みスキップ:';

// Field order is the order written; readers look fields up by name.
export function buildSavedProject(doc, hist, fields) {
  return {
    layers: doc.layers,
    shapes: doc.shapes,
    activeLayerType: doc.activeLayerType,
    activeLayerId: doc.activeLayerId,
    historyStack: hist.historyStack,
    historyIndex: hist.historyIndex,
    canvasWidth: fields.canvasWidth,
    canvasHeight: fields.canvasHeight,
    bgColor: fields.bgColor,
    gridDivX: fields.gridDivX,
    gridDivY: fields.gridDivY,
    fileName: fields.fileName,
  };
}

// Writes the record. Returns null when it was stored whole or not at all, or {start, end} when
// only historyStack[start, end) fit: the caller trims its history the same way.
//
// A history that outgrows the storage quota would otherwise freeze the stored project at the last
// write that fit, and a restart would silently reopen old work. So on a quota refusal the oldest
// snapshots go first, down to the snapshot at historyIndex; only if that is still too big does the
// redo branch go too. The current document itself is never dropped.
//
// The record's text is JSON.stringify(record); each snapshot's part is the text the snapshot keeps,
// so a write serialises the document and the new snapshot, not the whole history again.
export function writeSavedProject(storage, record, warn) {
  let pieces = null;
  try {
    if (Array.isArray(record.historyStack)) pieces = Array.from(record.historyStack, snapshotText);
    const text = pieces ? objectText(record, { historyStack: listText(pieces) }) : JSON.stringify(record);
    storage.setItem(STORAGE_KEY, text);
    return null;
  } catch (error) {
    warn(WRITE_WARNING, error);
    if (!isQuotaError(error) || !pieces) return null;
    return writeTrimmed(storage, record, pieces);
  }
}

export function isQuotaError(error) {
  return error != null && (error.name === 'QuotaExceededError' || error.code === 22);
}

// `pieces` are the snapshots' texts; every attempt only joins text.
function writeTrimmed(storage, record, pieces) {
  const stack = record.historyStack;
  const index = record.historyIndex;
  if (!Array.isArray(stack) || !Number.isInteger(index) || index < 0 || index >= stack.length) {
    return null;
  }
  let lastFit = null;
  const attempt = (start, end) => {
    const text = objectText(record, {
      historyStack: listText(pieces.slice(start, end)),
      historyIndex: String(index - start),
    });
    try {
      storage.setItem(STORAGE_KEY, text);
    } catch (error) {
      if (isQuotaError(error)) return false;
      throw error;
    }
    lastFit = { start, end };
    return true;
  };

  try {
    if (smallestFittingStart(index, (start) => attempt(start, stack.length)) !== null) return lastFit;
    if (index + 1 < stack.length) attempt(index, index + 1);
  } catch {
    // Refused for another reason half-way: what is stored is the last record that fit.
  }
  return lastFit;
}

// The smallest start in 1..maxStart for which fits(start) holds, assuming fits is monotone
// (dropping more never stops a record from fitting). Growing steps first, because the usual case
// is one snapshot over the limit; then bisection inside the last step. The last successful call
// is always the answer, so storage ends up holding the smallest record that fit.
function smallestFittingStart(maxStart, fits) {
  if (maxStart < 1) return null;
  let failed = 0;
  let step = 1;
  let found = null;
  while (found === null) {
    const probe = Math.min(failed + step, maxStart);
    if (fits(probe)) found = probe;
    else if (probe === maxStart) return null;
    else failed = probe;
    step *= 2;
  }
  while (found - failed > 1) {
    const mid = Math.floor((failed + found) / 2);
    if (fits(mid)) found = mid;
    else failed = mid;
  }
  return found;
}

// Reads the stored record into the values to take over, or null when there is none or it cannot be
// read. Stored values are taken as they are; only "unusable" ones (absent, null, false, 0, "") are
// left out, so the caller keeps its own value for them. The history is always given: the stored
// list or an empty one, and the stored index whenever the field exists, else -1.
export function readSavedProject(storage, warn) {
  try {
    const text = storage.getItem(STORAGE_KEY);
    if (text === null || text === undefined || text === '') return null;
    const record = JSON.parse(text);
    if (record === null) throw new TypeError('stored record is null');
    return {
      doc: usableOf(record, ['layers', 'shapes', 'activeLayerType', 'activeLayerId']),
      history: {
        historyStack: usable(record.historyStack) ? record.historyStack : [],
        historyIndex: record.historyIndex !== undefined ? record.historyIndex : -1,
      },
      fields: usableOf(record, ['canvasWidth', 'canvasHeight', 'bgColor', 'gridDivX', 'gridDivY', 'fileName']),
    };
  } catch (error) {
    warn(READ_WARNING, error);
    return null;
  }
}

function usable(value) {
  return value !== undefined && value !== null && value !== false && value !== 0 && value !== '';
}

function usableOf(record, keys) {
  const out = {};
  for (const key of keys) if (usable(record[key])) out[key] = record[key];
  return out;
}
