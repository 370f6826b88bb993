// The saved project in the web view's local storage: written after every record, undo, redo and
// file-name change, read once at start-up, removed by the reset.
import { state } from '../state.js';
import { STORAGE_KEY, buildSavedProject, writeSavedProject, readSavedProject } from '../model/saved.js';
import { keepSnapshotRange, makeSnapshot, pushSnapshot } from '../model/history.js';
import { el, readFields, markInvalid } from './dom.js';
import { updateHistoryButtons } from './historybuttons.js';
import { showStorageFull } from './notice.js';
import { keepHostCopy, forgetHostCopy } from './hostcopy.js';
import { withGeneration, sameRecord } from '../model/newest.js';

const RESET_QUESTION = 'プロジェクトを初期化しますか？保存されたデータは完全に消去されます。';

const warn = (...parts) => console.warn(...parts);

// Where the page may not touch local storage, even reaching for it throws; a stand-in that throws
// the same error keeps that on the ordinary read and write failure paths.
export function storage() {
  try {
    return window.localStorage;
  } catch (error) {
    const refuse = () => { throw error; };
    return { getItem: refuse, setItem: refuse, removeItem: refuse };
  }
}

// Each write carries a generation above every copy seen, so a start can tell which copy is newest.
let generation = 0;
export function continueGeneration(seen) {
  generation = Math.max(generation, seen);
}

// Local storage as writeSavedProject sees it, noting the first text offered and the last one
// stored: the host keeps the same text (or, where local storage took none, the whole record). A
// record that says what the last one said is written as that very text, generation included: a
// write that changes nothing changes nothing.
let lastStored = null;
function noting(base) {
  const texts = { offered: null, stored: null };
  return {
    texts,
    getItem: (key) => base.getItem(key),
    removeItem: (key) => base.removeItem(key),
    setItem(key, offered) {
      const text = key === STORAGE_KEY && sameRecord(offered, lastStored) ? lastStored : offered;
      if (key === STORAGE_KEY) texts.offered ??= text;
      base.setItem(key, text);
      if (key === STORAGE_KEY) {
        texts.stored = text;
        lastStored = text;
      }
    },
  };
}

export function saveToLocalStorage() {
  generation += 1;
  const target = noting(storage());
  const record = withGeneration(buildSavedProject(state, state, readFields()), generation);
  const { saved, kept, full } = writeSavedProject(target, record, warn);
  keepHostCopy(saved ? target.texts.stored : target.texts.offered);
  if (kept) {
    // Only part of the history fit: keep the same part in memory, so undo never reaches a snapshot
    // that a restart would not bring back.
    keepSnapshotRange(state, kept);
    updateHistoryButtons();
  }
  // A full storage would otherwise lose every edit from here on without a word; a refused storage
  // (no storage at all) is the page's ordinary in-memory mode and says nothing.
  showStorageFull(!saved && full);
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
  if (Object.hasOwn(saved.fields, 'bgColor')) {
    el('bgColorText').value = saved.fields.bgColor;
    markInvalid(el('bgColorText'), false);
  }
  // A record without history has nothing for undo to go back to: the loaded document becomes the
  // first snapshot, as the default project does at a first start. It is written with the next
  // change, like everything loaded.
  if (state.historyStack.length === 0) pushSnapshot(state, makeSnapshot(state, readFields()));
}

export function attachPersistence() {
  // The file name is stored but is not an edit: no snapshot, undo never changes it.
  el('fileName').addEventListener('change', saveToLocalStorage);
  el('resetBtn').addEventListener('click', () => {
    if (!window.confirm(RESET_QUESTION)) return;
    // Where storage is refused this throws and the page stays as it is, rather than reloading into
    // the very project the user asked to discard.
    storage().removeItem(STORAGE_KEY);
    forgetHostCopy().then(() => window.location.reload());
  });
}
