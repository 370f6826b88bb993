// Project files (NAME.zanfora): the saved record's text in a file of its own. Reading one follows the
// saved record's reading rules (model/record.js); this part says why a file is not a project.
// Pure: text in, values or a reason out.
import { readProjectRecord } from './record.js';
import { snapshotText } from './history.js';
import { objectText, listText } from './jsontext.js';
import { limitsReason } from './projectlimits.js';

export const PROJECT_EXTENSION = 'zanfora';
// Far above any record the web view's storage can hold (about 5 M characters), far below what
// would hurt to read.
export const MAX_PROJECT_FILE_BYTES = 32 * 1024 * 1024;

// JSON.stringify(record), with the snapshots' texts made once for the saved record's writes.
export function projectFileText(record) {
  if (!Array.isArray(record.historyStack)) return JSON.stringify(record);
  return objectText(record, { historyStack: listText(Array.from(record.historyStack, snapshotText)) });
}

export function tooLargeReason(name, bytes) {
  return bytes > MAX_PROJECT_FILE_BYTES
    ? `Not opened: ${name} is larger than ${MAX_PROJECT_FILE_BYTES / (1024 * 1024)} MB, so it is no project file.`
    : null;
}

// -> {saved: {doc, history, fields}} as the saved record is read at start-up, or {reason: text for
// the user}.
export function readProjectFile(name, text) {
  let record;
  try {
    record = JSON.parse(text);
  } catch {
    return { reason: `Not opened: ${name} is not a project file (its content is not JSON).` };
  }
  const noProject = { reason: `Not opened: ${name} is not a project file (it holds no saved project).` };
  if (record === null || typeof record !== 'object' || Array.isArray(record)) return noProject;
  if (!['layers', 'shapes', 'historyStack'].some((key) => Object.hasOwn(record, key))) return noProject;
  const beyond = limitsReason(name, record);
  if (beyond) return { reason: beyond };
  try {
    return { saved: readProjectRecord(record) };
  } catch (error) {
    const why = String(error.message).replace(/^stored record: /, '');
    return { reason: `Not opened: ${name} is not a project file (${why}).` };
  }
}
