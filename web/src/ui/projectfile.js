// Project files: Ctrl+S saves the project as NAME.zanfora through the exports' download path (the
// host puts it in Downloads under a name that overwrites nothing and tells where); Ctrl+O and a
// file dropped on the window open one, after asking, as the saved project.
import { state } from '../state.js';
import { defaultProject, DEFAULT_FIELDS } from '../model/document.js';
import { buildSavedProject } from '../model/saved.js';
import {
  PROJECT_EXTENSION, projectFileText, tooLargeReason, readProjectFile,
} from '../model/projectfile.js';
import { drawThumbnail } from '../render/compositor.js';
import { el, readFields, writeCanvasFields, markInvalid } from './dom.js';
import { download, exportFileName } from './export.js';
import { renderLayerList, renderShapeList } from './cards.js';
import { updateHistoryButtons } from './historybuttons.js';
import { saveToLocalStorage, takeOverSaved } from './persistence.js';
import { loadLayerFaces } from './fonts.js';
import { showNotice } from './notice.js';
import { depthScanner, depthReason } from '../model/projectlimits.js';

export const OPEN_QUESTION = 'プロジェクトファイルを開きますか？現在の編集内容は上書きされます。';

// A download may still be reading its address after click() returns; the address is let go later.
const URL_LIFETIME_MS = 60000;

export function saveProjectFile() {
  const text = projectFileText(buildSavedProject(state, state, readFields()));
  const url = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
  download(url, exportFileName(readFields().fileName, PROJECT_EXTENSION));
  setTimeout(() => URL.revokeObjectURL(url), URL_LIFETIME_MS);
}

// One file field outside the document, kept here: a field nothing refers to could be collected
// while its chooser is open, and its choice would then be lost.
let chooser = null;

export function chooseProjectFile() {
  if (!chooser) {
    chooser = document.createElement('input');
    chooser.type = 'file';
    chooser.accept = `.${PROJECT_EXTENSION}`;
    chooser.addEventListener('change', () => {
      const file = chooser.files && chooser.files[0];
      // Emptied, so that choosing the same file again is a change again.
      chooser.value = '';
      if (file) openProjectFile(file);
    });
  }
  chooser.click();
}

// Resolves to true when the file became the project. A file that is no project changes nothing
// and the notice says why; a project file is taken only after the question is answered with OK.
export async function openProjectFile(file) {
  const tooLarge = tooLargeReason(file.name, file.size);
  if (tooLarge) {
    showNotice(tooLarge);
    return false;
  }
  let text;
  try {
    text = await file.text();
  } catch (error) {
    showNotice(`Not opened: ${file.name} cannot be read (${error.message}).`);
    return false;
  }
  const deepest = await scanDepth(text);
  const tooDeep = depthReason(file.name, deepest);
  if (tooDeep) {
    showNotice(tooDeep);
    return false;
  }
  const read = readProjectFile(file.name, text);
  if (read.reason) {
    showNotice(read.reason);
    return false;
  }
  if (!window.confirm(OPEN_QUESTION)) return false;
  await takeOverProject(read.saved);
  return true;
}

// A big file is looked through in pieces, the window's events handled in between: its close button
// keeps working while a file of many megabytes is read.
const SCAN_PIECE = 1 << 20;
async function scanDepth(text) {
  const scanner = depthScanner();
  for (let at = 0; at < text.length; at += SCAN_PIECE) {
    scanner.feed(text.slice(at, at + SCAN_PIECE));
    if (at + SCAN_PIECE < text.length) await new Promise((resolve) => setTimeout(resolve, 0));
  }
  return scanner.deepest;
}

// As at start-up: the default project and fields, then whatever the record holds that is usable.
// The record becomes the saved project; nothing is added to its history.
async function takeOverProject(saved) {
  Object.assign(state, defaultProject(), {
    historyStack: [], historyIndex: -1,
    isDragging: false, dragTargetLayer: null, startX: undefined, startY: undefined,
  });
  writeCanvasFields(DEFAULT_FIELDS);
  markInvalid(el('bgColorText'), false);
  el('fileName').value = DEFAULT_FIELDS.fileName;
  takeOverSaved(saved);
  saveToLocalStorage();
  renderLayerList();
  renderShapeList();
  updateHistoryButtons();
  await loadLayerFaces(state.layers);
  drawThumbnail();
}

const carriesFiles = (event) => [...(event.dataTransfer?.types ?? [])].includes('Files');

// A file dropped anywhere on the window opens as Ctrl+O would; the web view's own handling of a
// drop (opening the file as a page) never happens.
export function attachProjectFileDrop() {
  window.addEventListener('dragover', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  });
  window.addEventListener('drop', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    const file = event.dataTransfer.files[0];
    if (file) openProjectFile(file);
  });
}
