// The saved project in the web view's local storage: written after every record, undo, redo and
// file-name change, read once at start-up, removed by the reset.
import { state } from '../state.js';
import { STORAGE_KEY, buildSavedProject, writeSavedProject, readSavedProject } from '../model/saved.js';
import { keepSnapshotRange } from '../model/history.js';
import { el, readFields } from './dom.js';
import { updateHistoryButtons } from './actions.js';

const RESET_QUESTION = 'プロジェクトを初期化しますか？保存されたデータは完全に消去されます。';

const warn = (text, error) => console.warn(text, error);

// Where the page may not touch local storage, even reaching for it throws; a stand-in that throws
// the same error keeps that on the ordinary read and write failure paths.
function storage() {
  try {
    return window.localStorage;
  } catch (error) {
    const refuse = () => { throw error; };
    return { getItem: refuse, setItem: refuse, removeItem: refuse };
  }
}

export function saveToLocalStorage() {
  const trim = writeSavedProject(storage(), buildSavedProject(state, state, readFields()), warn);
  if (trim) {
    // Only part of the history fit: keep the same part in memory, so undo never reaches a snapshot
    // that a restart would not bring back.
    keepSnapshotRange(state, trim);
    updateHistoryButtons();
  }
}

export function loadFromLocalStorage() {
  const saved = readSavedProject(storage(), warn);
  if (!saved) return false;
  takeOverSaved(saved);
  return true;
}

// Puts the values read from a saved record ({doc, history, fields}) into the page, over what it holds.
export function takeOverSaved(saved) {
  Object.assign(state, saved.doc, saved.history);
  for (const [id, value] of Object.entries(saved.fields)) el(id).value = value;
  if ('bgColor' in saved.fields) el('bgColorText').value = saved.fields.bgColor;
}

export function attachPersistence() {
  // The file name is stored but is not an edit: no snapshot, undo never changes it.
  el('fileName').addEventListener('change', saveToLocalStorage);
  el('resetBtn').addEventListener('click', () => {
    if (!window.confirm(RESET_QUESTION)) return;
    // Where storage is refused this throws and the page stays as it is, rather than reloading into
    // the very project the user asked to discard.
    storage().removeItem(STORAGE_KEY);
    window.location.reload();
  });
}
