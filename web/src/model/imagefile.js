// Whether a file's bytes are a picture the page takes, decided before anything decodes them: the
// format from the content's signature (never the name), the size from the header (image-size),
// and the limits checked on those. Pure: bytes in, {format, mime, width, height} or {reason} out.
import { imageSize } from 'image-size';

export const MAX_IMAGE_BYTES = 100 * 1000 * 1000;
// A decoded picture costs four bytes a pixel for as long as the page lives; 50 megapixels is
// 200 MB, half of what three photos of a project may take. Larger ones are refused, not scaled.
export const MAX_IMAGE_PIXELS = 50 * 1000 * 1000;

const SVG_SIDE = 4096;

const MIME = { png: 'image/png', jpg: 'image/jpeg', gif: 'image/gif', webp: 'image/webp', bmp: 'image/bmp', svg: 'image/svg+xml' };

const startsWith = (bytes, signature, at = 0) => signature.every((byte, i) => bytes[at + i] === byte);
const ascii = (text) => Array.from(text, (c) => c.charCodeAt(0));

// The first characters of an SVG text, past a byte-order mark and white space: an XML declaration,
// a comment, a doctype or the root element itself; and somewhere in its first part, "<svg".
function looksLikeSvg(bytes) {
  const head = new TextDecoder('utf-8', { fatal: false }).decode(bytes.subarray(0, 4096)).replace(/^\uFEFF/, '').trimStart();
  return /^<(\?xml|!--|!DOCTYPE svg|svg[\s>/])/i.test(head) && /<svg[\s>/]/i.test(head);
}

// The format the content is, or null.
export function sniffFormat(bytes) {
  if (startsWith(bytes, [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])) return 'png';
  if (startsWith(bytes, [0xff, 0xd8, 0xff])) return 'jpg';
  if (startsWith(bytes, ascii('GIF87a')) || startsWith(bytes, ascii('GIF89a'))) return 'gif';
  if (startsWith(bytes, ascii('RIFF')) && startsWith(bytes, ascii('WEBP'), 8)) return 'webp';
  if (startsWith(bytes, ascii('BM')) && bytes.length >= 26) return 'bmp';
  if (looksLikeSvg(bytes)) return 'svg';
  return null;
}

// An SVG that declares entities is refused whole: an entity that expands into more entities is
// the "billion laughs", and no logo needs one. Scripts and external references need no check: an
// SVG drawn as an image runs no script and loads nothing.
function declaresEntities(bytes) {
  return /<!ENTITY/i.test(new TextDecoder('utf-8', { fatal: false }).decode(bytes));
}

const megapixels = (pixels) => `${(pixels / 1e6).toFixed(1).replace(/\.0$/, '')} megapixels`;

// -> {format, mime, width, height} (the header's size, before any EXIF turn) or {reason}, a text
// that completes "NAME was not added: ".
export function checkImageBytes(bytes) {
  if (bytes.length === 0) return { reason: 'the file is empty.' };
  if (bytes.length > MAX_IMAGE_BYTES) return { reason: `it is larger than ${MAX_IMAGE_BYTES / 1e6} MB.` };
  const format = sniffFormat(bytes);
  if (!format) return { reason: 'it is not an image in a format the editor takes (PNG, JPEG, WebP, GIF, BMP, SVG).' };
  if (format === 'svg' && declaresEntities(bytes)) return { reason: 'the SVG declares XML entities, which the editor does not take.' };
  let size;
  try {
    // The reader looks at the whole buffer under a view: a view of part of one is copied first.
    const own = bytes.byteOffset === 0 && bytes.byteLength === bytes.buffer.byteLength ? bytes : new Uint8Array(bytes);
    size = imageSize(own);
  } catch {
    size = null;
  }
  if (format === 'svg') {
    // An SVG without a size of its own gets the size a replaced element has without one.
    // A drawing is drawn at any size; its natural size is kept within SVG_SIDE, aspect kept.
    const width = size?.width > 0 ? size.width : 300;
    const height = size?.height > 0 ? size.height : 150;
    const scale = Math.min(1, SVG_SIDE / Math.max(width, height));
    return { format, mime: MIME.svg, width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
  }
  if (!size || !(size.width > 0) || !(size.height > 0)) return { reason: 'its header cannot be read (a damaged or cut-off file).' };
  const pixels = size.width * size.height;
  if (pixels > MAX_IMAGE_PIXELS) {
    return { reason: `it is ${size.width} x ${size.height} pixels (${megapixels(pixels)}); the editor takes at most ${megapixels(MAX_IMAGE_PIXELS)}.` };
  }
  return { format, mime: MIME[format], width: size.width, height: size.height };
}

// The store's key of a picture: SHA-256 of its bytes as 64 lowercase hex digits. `digest` is
// crypto.subtle.digest.
export async function hashOf(bytes, digest) {
  const sum = new Uint8Array(await digest('SHA-256', bytes));
  return Array.from(sum, (byte) => byte.toString(16).padStart(2, '0')).join('');
}
