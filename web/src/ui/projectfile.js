// Project files: Ctrl+S saves the project as NAME.zanfora through the exports' download path (the
// host puts it in Downloads under a name that overwrites nothing and tells where); Ctrl+O and a
// file dropped on the window (ui/drop.js) open one, after asking, as the saved project.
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
import { attachFileDrops } from './drop.js';
import { addImageFiles, loadLayerPictures } from './images.js';
import { sniffFormat, checkImageBytes, hashOf } from '../model/imagefile.js';
import { imagesNamed } from '../model/images.js';
import { isArchive, projectArchive, readProjectArchive, MAX_ARCHIVE_BYTES } from '../model/projectarchive.js';
import { getImage, putImage } from './imagestore.js';
import { depthScanner, depthReason } from '../model/projectlimits.js';

export const OPEN_QUESTION = 'プロジェクトファイルを開きますか？現在の編集内容は上書きされます。';

// A download may still be reading its address after click() returns; the address is let go later.
const URL_LIFETIME_MS = 60000;

// A project whose document or history names pictures is written as an archive with their bytes
// (model/projectarchive.js); any other as the record's JSON text, as it always was.
export async function saveProjectFile() {
  const name = exportFileName(readFields().fileName, PROJECT_EXTENSION);
  const text = projectFileText(buildSavedProject(state, state, readFields()));
  const named = [...imagesNamed(state, state.historyStack)];
  let blob;
  if (named.length === 0) {
    blob = new Blob([text], { type: 'application/json' });
  } else {
    const images = [];
    let lacking = 0;
    for (const hash of named) {
      const entry = await getImage(hash);
      if (entry) images.push({ hash, bytes: new Uint8Array(await entry.bytes.arrayBuffer()) });
      else lacking += 1;
    }
    blob = new Blob([projectArchive(text, images)], { type: 'application/octet-stream' });
    if (lacking > 0) showNotice(`${lacking} missing image${lacking === 1 ? ' is' : 's are'} not in ${name}.`, { above: true });
  }
  const url = URL.createObjectURL(blob);
  download(url, name);
  setTimeout(() => URL.revokeObjectURL(url), URL_LIFETIME_MS);
}

// The pictures an archive carries, each checked (its bytes are the picture its name says, and a
// picture the editor takes) and stored; -> null, or the reason nothing was opened.
async function storeCarriedPictures(images) {
  for (const { hash, bytes } of images) {
    const checked = checkImageBytes(bytes);
    const sum = await hashOf(bytes, (algorithm, data) => crypto.subtle.digest(algorithm, data));
    if (checked.reason || sum !== hash) continue; // the layer draws its placeholder
    const stored = await putImage(hash, bytes, checked.mime);
    if (!stored.ok) return `its images cannot be stored (${stored.reason}).`;
  }
  return null;
}

async function readAsProject(file) {
  const head = new Uint8Array(await file.slice(0, 4).arrayBuffer());
  if (!isArchive(head)) {
    const tooLarge = tooLargeReason(file.name, file.size);
    if (tooLarge) return { reason: tooLarge };
    return { ...(await readCheckedText(file.name, await file.text())), images: [] };
  }
  if (file.size > MAX_ARCHIVE_BYTES) return { reason: `Not opened: ${file.name} is larger than ${MAX_ARCHIVE_BYTES / (1024 * 1024)} MB.` };
  const archive = readProjectArchive(new Uint8Array(await file.arrayBuffer()));
  if (archive.reason) return { reason: `Not opened: ${file.name} ${archive.reason}` };
  return { ...(await readCheckedText(file.name, archive.text)), images: archive.images };
}

// The record's nesting is looked at before it is parsed: a file nested deeper than the reader
// allows is refused with its own reason.
async function readCheckedText(name, text) {
  const tooDeep = depthReason(name, await scanDepth(text));
  if (tooDeep) return { reason: tooDeep };
  return readProjectFile(name, text);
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
  let read;
  try {
    read = await readAsProject(file);
  } catch (error) {
    showNotice(`Not opened: ${file.name} cannot be read (${error.message}).`);
    return false;
  }
  if (read.reason) {
    showNotice(read.reason);
    return false;
  }
  if (!window.confirm(OPEN_QUESTION)) return false;
  // Stored before the project is taken over: a failure leaves the current project as it is.
  const unstored = await storeCarriedPictures(read.images);
  if (unstored) {
    showNotice(`Not opened: ${file.name}: ${unstored}`);
    return false;
  }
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
  await Promise.all([loadLayerFaces(state.layers), loadLayerPictures(state.shapes)]);
  drawThumbnail();
}

// Whether a dropped file is a picture: its first bytes decide, not its name.
async function isPicture(file) {
  try {
    return sniffFormat(new Uint8Array(await file.slice(0, 4096).arrayBuffer())) !== null;
  } catch {
    return false;
  }
}

// Every file of a drop in turn: a picture becomes an image layer; anything else is opened as
// Ctrl+O would open it, a project after the question, anything else with the notice of why not.
export async function openDroppedFiles(entries) {
  for (const entry of entries) {
    const { name, size, file, error } = entry;
    if (file && await isPicture(file)) await addImageFiles([entry]);
    else if (file) await openProjectFile(file);
    else showNotice(tooLargeReason(name, size) ?? `Not opened: ${name} cannot be read (${error}).`);
  }
}

export function attachProjectFileDrop() {
  attachFileDrops(openDroppedFiles);
}
