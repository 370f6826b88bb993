// Adding pictures as image layers (the add-shape menu's "IMAGE…", dropped files, Ctrl+V) and
// keeping the decoded pictures of the project at hand. Each picture is checked before decoding
// (model/imagefile.js), decoded, stored (ui/imagestore.js), and only then recorded as a layer: a
// layer never names a picture the store does not hold. Whatever is refused says why and changes
// nothing.
import { state } from '../state.js';
import { effectiveCanvas } from '../model/document.js';
import { addImageLayer, imagesNamed, isImageLayer } from '../model/images.js';
import { checkImageBytes, hashOf } from '../model/imagefile.js';
import { drawThumbnail } from '../render/compositor.js';
import { setPicture, hasPicture, watchMissingPictures, watchPreviews } from '../render/pictures.js';
import { putImage, getImage, collectImages } from './imagestore.js';
import { decodePicture } from './imagedecode.js';
import { readFields } from './dom.js';
import { showNotice, setLastingNotice } from './notice.js';

// The actions (ui/actions.js) that rebuild, reveal and record; main.js hands them in.
let actions = null;

export const IMAGE_MENU_VALUE = 'image';
export const CHOOSER_TYPES = 'image/png,image/jpeg,image/webp,image/gif,image/bmp,image/svg+xml,.png,.jpg,.jpeg,.webp,.gif,.bmp,.svg';
const STORE_NOTICE = 'imagestore';
const MISSING_NOTICE = 'imagesmissing';

const notAdded = (name, reason) => `${name || 'The image'} was not added: ${reason}`;

// Decoded pictures named by the document that the store does not hold (or cannot decode).
const missing = new Set();
const loading = new Map(); // hash -> promise

function tellMissing() {
  const named = imagesNamed(state);
  const count = [...missing].filter((hash) => named.has(hash)).length;
  const noHash = state.shapes.filter((shape) => isImageLayer(shape) && !shape.image).length;
  const total = count + noHash;
  setLastingNotice(MISSING_NOTICE, total === 0 ? null
    : `${total} IMAGE${total === 1 ? ' IS' : 'S ARE'} MISSING FROM THIS COMPUTER: DRAWN AS PLACEHOLDER BOXES`);
}

// The picture of `hash` from the store, decoded once; resolves to whether it is at hand.
function loadPicture(hash) {
  if (hasPicture(hash)) return Promise.resolve(true);
  if (missing.has(hash)) return Promise.resolve(false);
  if (!loading.has(hash)) {
    loading.set(hash, (async () => {
      const entry = await getImage(hash);
      if (!entry) return false;
      const bytes = new Uint8Array(await entry.bytes.arrayBuffer());
      const checked = checkImageBytes(bytes);
      if (checked.reason) return false;
      setPicture(hash, await decodePicture(entry.bytes, checked.format, checked));
      return true;
    })().catch(() => false).then((ok) => {
      loading.delete(hash);
      if (!ok) missing.add(hash);
      return ok;
    }));
  }
  return loading.get(hash);
}

// Every picture the layers name, before a composition that should show them.
export async function loadLayerPictures(shapes = state.shapes) {
  const hashes = [...imagesNamed({ shapes })];
  await Promise.all(hashes.map(loadPicture));
  tellMissing();
}

// A draw met a picture not yet decoded (an undo back to a layer deleted before the restart).
function pictureWanted(hash) {
  loadPicture(hash).then((ok) => {
    if (ok) drawThumbnail();
    else tellMissing();
  });
}

// -> {hash, picture, checked} of the bytes, or {reason}.
async function preparePicture(bytes) {
  const checked = checkImageBytes(bytes);
  if (checked.reason) return checked;
  const blob = new Blob([bytes], { type: checked.mime });
  let picture;
  try {
    picture = await decodePicture(blob, checked.format, checked);
  } catch {
    return { reason: 'the picture cannot be decoded (a damaged or cut-off file).' };
  }
  const hash = await hashOf(bytes, (algorithm, data) => crypto.subtle.digest(algorithm, data));
  return { hash, picture, checked };
}

// Stores the picture and adds its layer: one snapshot, selected, its card in sight. -> whether added.
async function addPicture(name, bytes) {
  const prepared = await preparePicture(bytes);
  if (prepared.reason) {
    showNotice(notAdded(name, prepared.reason));
    return false;
  }
  const { hash, picture, checked } = prepared;
  const stored = await putImage(hash, bytes, checked.mime);
  if (!stored.ok) {
    // Lasting: the store stays unable to take pictures until room is made.
    setLastingNotice(STORE_NOTICE, `IMAGE NOT ADDED: ${name || 'the image'} cannot be stored (${stored.reason})`);
    if (picture.source.close) picture.source.close();
    return false;
  }
  setLastingNotice(STORE_NOTICE, null);
  if (!hasPicture(hash)) setPicture(hash, picture);
  else if (picture.source.close) picture.source.close();
  missing.delete(hash);
  const { width, height } = effectiveCanvas(readFields());
  addImageLayer(state, { image: hash, naturalWidth: picture.width, naturalHeight: picture.height }, width, height);
  actions.shapeAdded();
  tellMissing();
  return true;
}

async function bytesOfFile(file) {
  return new Uint8Array(await file.arrayBuffer());
}

// `entries`: [{name, file: File | Blob | null, error}] in the order given; each in turn, the page
// drawn between them, so that fifty pictures never hold the window.
export async function addImageFiles(entries) {
  let added = 0;
  for (const { name, file, error, size } of entries) {
    if (!file) {
      showNotice(notAdded(name, error ?? 'it could not be read.'));
      continue;
    }
    if ((size ?? file.size) > 100 * 1000 * 1000) {
      showNotice(notAdded(name, 'it is larger than 100 MB.'));
      continue;
    }
    let bytes;
    try {
      bytes = await bytesOfFile(file);
    } catch (readError) {
      showNotice(notAdded(name, `it cannot be read (${readError.message}).`));
      continue;
    }
    if (await addPicture(name, bytes)) added += 1;
    await new Promise((resolve) => setTimeout(resolve, 0));
  }
  return added;
}

// One file field outside the document, as the project chooser's.
let chooser = null;

export function chooseImageFiles() {
  if (!chooser) {
    chooser = document.createElement('input');
    chooser.type = 'file';
    chooser.accept = CHOOSER_TYPES;
    chooser.multiple = true;
    chooser.addEventListener('change', () => {
      const files = [...(chooser.files ?? [])];
      chooser.value = '';
      addImageFiles(files.map((file) => ({ name: file.name, size: file.size, file, error: null })));
    });
  }
  openPicker(chooser);
}

// WebKitGTK hands the add-shape menu's choice over from its own popup, after the click that opened
// it: the page still has the click's transient activation there, but not the running gesture that
// a file field's click() needs, so click() would open nothing. showPicker() asks for the
// activation only. Where even that is refused (a change made by script, as a test driver makes
// it), click() is the field's own way.
function openPicker(field) {
  try {
    field.showPicker();
  } catch {
    field.click();
  }
}

const editable = (node) => node instanceof HTMLElement
  && (node.isContentEditable || node.tagName === 'TEXTAREA' || (node.tagName === 'INPUT' && !['checkbox', 'radio', 'button', 'color', 'file', 'range'].includes(node.type)));

// Ctrl+V with a picture on the clipboard (a screenshot copied from another program). In a text
// field a paste that also offers text stays the field's.
function onPaste(event) {
  const data = event.clipboardData;
  if (!data) return;
  const files = [...(data.items ?? [])].filter((item) => item.kind === 'file' && item.type.startsWith('image/'))
    .map((item) => item.getAsFile()).filter(Boolean);
  if (files.length === 0) return;
  if (editable(event.target) && [...data.types].includes('text/plain')) return;
  event.preventDefault();
  addImageFiles(files.slice(0, 1).map((file) => ({ name: 'The pasted image', size: file.size, file, error: null })));
}

// Removes the stored pictures neither the document nor any snapshot of the history names.
export function collectUnnamedPictures() {
  return collectImages(imagesNamed(state, state.historyStack));
}

export function attachImages(operations) {
  actions = operations;
  watchMissingPictures(pictureWanted);
  watchPreviews(() => drawThumbnail());
  document.addEventListener('paste', onPaste);
}
