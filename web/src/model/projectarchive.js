// Project files that carry pictures: a ZIP archive (fflate) holding the record's JSON text as
// "project.json" and each picture's bytes, unchanged and uncompressed, as "images/HASH". A photo
// costs its own size and some 100 bytes of headers (Base64 inside the JSON would cost a third more).
// A project without pictures stays the plain JSON text it always was. Pure: bytes in, values out.
import { zipSync, unzipSync } from 'fflate';
import { HASH_TEXT } from './images.js';
import { MAX_PROJECT_FILE_BYTES } from './projectfile.js';
import { MAX_IMAGE_BYTES } from './imagefile.js';

export const RECORD_ENTRY = 'project.json';
const IMAGE_PREFIX = 'images/';
// An archive may hold several photos of up to MAX_IMAGE_BYTES each.
export const MAX_ARCHIVE_BYTES = 1024 * 1024 * 1024;

export const isArchive = (bytes) => bytes.length >= 4 && bytes[0] === 0x50 && bytes[1] === 0x4b && bytes[2] === 3 && bytes[3] === 4;

// `images`: [{hash, bytes}].
export function projectArchive(recordText, images) {
  const entries = { [RECORD_ENTRY]: [new TextEncoder().encode(recordText), { level: 6 }] };
  for (const { hash, bytes } of images) entries[`${IMAGE_PREFIX}${hash}`] = [bytes, { level: 0 }];
  return zipSync(entries);
}

// -> {text, images: [{hash, bytes}]} or {reason} (completing "Not opened: NAME ").
// Entries other than the record and pictures named by their hash are left unread; sizes are
// checked on the archive's own claims before anything is inflated.
export function readProjectArchive(bytes) {
  let files;
  try {
    files = unzipSync(bytes, {
      filter: ({ name, originalSize }) => (name === RECORD_ENTRY && originalSize <= MAX_PROJECT_FILE_BYTES)
        || (name.startsWith(IMAGE_PREFIX) && HASH_TEXT.test(name.slice(IMAGE_PREFIX.length)) && originalSize <= MAX_IMAGE_BYTES),
    });
  } catch (error) {
    return { reason: `is not a project file (a damaged archive: ${error.message}).` };
  }
  if (!files[RECORD_ENTRY]) return { reason: 'is not a project file (the archive holds no project).' };
  let text;
  try {
    text = new TextDecoder('utf-8', { fatal: true }).decode(files[RECORD_ENTRY]);
  } catch {
    return { reason: 'is not a project file (its project is not text).' };
  }
  const images = Object.entries(files).filter(([name]) => name !== RECORD_ENTRY)
    .map(([name, data]) => ({ hash: name.slice(IMAGE_PREFIX.length), bytes: data }));
  return { text, images };
}
