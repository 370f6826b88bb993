// The saved project: one compact JSON record under one local-storage key, holding the document,
// the canvas-field texts, the file name and the whole edit history. `storage` is anything with the
// Web Storage getItem/setItem/removeItem methods; `warn(text, error, ...more)` receives the console
// warnings.
import { parseProjectRecord } from './record.js';
import { snapshotText } from './history.js';
import { objectText, listParts } from './jsontext.js';

export const STORAGE_KEY = 'zanforaState';
export const WRITE_WARNING = 'ローカル環境のセキュリティ制限により保存スキップ:';
export const READ_WARNING = '保存データの読み込みスキップ:';
export const DAMAGED_KEY = 'zanforaState.damaged';
export const DAMAGED_KEPT = `（読めなかった保存データは ${DAMAGED_KEY} に残しました）`;
export const DAMAGED_LOST = `（読めなかった保存データを ${DAMAGED_KEY} に残せませんでした）`;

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

// Writes the record and tells how it went: {saved: true, kept: null} when it was stored whole,
// {saved: true, kept: {start, end}} when only historyStack[start, end) fit (the caller trims its
// history the same way), {saved: false, full} when nothing was stored, `full` when for lack of room.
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
    const text = pieces ? objectText(record, { historyStack: listParts(pieces) }) : JSON.stringify(record);
    storage.setItem(STORAGE_KEY, text);
    return { saved: true, kept: null };
  } catch (error) {
    const full = isQuotaError(error);
    const kept = full && pieces ? writeTrimmed(storage, record, pieces) : null;
    if (!kept) {
      warn(WRITE_WARNING, error);
      return { saved: false, full };
    }
    warn(trimmedWarning(kept.start, record.historyStack.length - kept.end), error);
    return { saved: true, kept };
  }
}

// The warning of a write that fit once snapshots were dropped: how many, and which.
export function trimmedWarning(older, redo) {
  const parts = [];
  if (older > 0) parts.push(`古い履歴 ${older} 件`);
  if (redo > 0) parts.push(`やり直し用の履歴 ${redo} 件`);
  return `保存容量の上限のため${parts.join('と')}を削除して保存:`;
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
      historyStack: listParts(pieces.slice(start, end)),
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

// Reads the stored record into the values to take over ({doc, history, fields}, see
// readProjectRecord), or null when there is none or it cannot be used. A text that cannot be used
// is copied under DAMAGED_KEY first (only the latest such text is kept), since the start that
// follows replaces the record: the warning says whether the copy was made.
export function readSavedProject(storage, warn) {
  let text;
  try {
    text = storage.getItem(STORAGE_KEY);
  } catch (error) {
    warn(READ_WARNING, error);
    return null;
  }
  if (text === null || text === undefined || text === '') return null;
  const { project, error } = parseProjectRecord(text);
  if (project) return project;
  warn(READ_WARNING, error, keepDamaged(storage, text) ? DAMAGED_KEPT : DAMAGED_LOST);
  return null;
}

// Where the copy does not fit beside the record, the record goes first: it is about to be replaced
// anyway, and its text is still here in memory.
function keepDamaged(storage, text) {
  try {
    storage.setItem(DAMAGED_KEY, text);
    return true;
  } catch (error) {
    if (!isQuotaError(error)) return false;
  }
  try {
    storage.removeItem(STORAGE_KEY);
    storage.setItem(DAMAGED_KEY, text);
    return true;
  } catch {
    return false;
  }
}
