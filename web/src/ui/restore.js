// The start's choice of saved copy: local storage, or the host's copy where that is newer (local
// storage lost its last writes, or the web view threw its database away) or local storage's record
// cannot be read. A copy that cannot be read is passed over for the next; nothing is deleted on
// the way (local storage's unreadable text is kept aside as always, the host keeps its damaged
// files aside itself).
import { parseProjectRecord } from '../model/record.js';
import { copiesInOrder, highestGeneration } from '../model/newest.js';
import { STORAGE_KEY, readSavedProject } from '../model/saved.js';
import {
  storage, loadFromLocalStorage, takeOverSaved, saveToLocalStorage, continueGeneration,
} from './persistence.js';
import { peekHostCopies, readHostCopy, keepHostCopy } from './hostcopy.js';
import { showNotice } from './notice.js';

const warn = (...parts) => console.warn(...parts);

export const RESTORED_NOTICE = {
  none: 'Your project was restored from the program\'s own copy: the web view had lost its saved data.',
  older: 'Your project was restored from the program\'s own copy: the web view\'s saved data was older.',
  damaged: 'Your project was restored from the program\'s own copy: the web view\'s saved data could not be read.',
};

function localText() {
  try {
    return storage().getItem(STORAGE_KEY);
  } catch {
    return null;
  }
}

// Resolves to true when a saved project was taken over (as loadFromLocalStorage does).
export async function loadNewestSaved() {
  const host = await peekHostCopies();
  const local = localText();
  const copies = copiesInOrder({ local, current: host?.current ?? null, previous: host?.previous ?? null });
  continueGeneration(highestGeneration(copies));
  let localFailed = false;
  for (const copy of copies) {
    if (copy.source === 'local') {
      if (loadFromLocalStorage()) {
        // A kill between local storage's write and the host's leaves the copy behind (or, after an
        // earlier release, without any copy): it catches up now, not at the next edit.
        if (host && copy.generation > (host.current?.generation ?? -1)) keepHostCopy(local);
        return true;
      }
      localFailed = true;  // its text is kept aside already
      continue;
    }
    const text = await readHostCopy(copy.source);
    const { project } = text === null ? {} : parseProjectRecord(text);
    if (!project) continue;
    // Local storage's own text, where it cannot be read, is kept aside before it is replaced.
    let why = 'none';
    if (localFailed) why = 'damaged';
    else if (local) why = readSavedProject(storage(), warn) ? 'older' : 'damaged';
    takeOverSaved(project);
    saveToLocalStorage();
    showNotice(RESTORED_NOTICE[why]);
    return true;
  }
  return false;
}
