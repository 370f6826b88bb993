// Export of the composed picture as a named download.
import { state } from '../state.js';
import { drawThumbnail } from '../render/compositor.js';
import { el, readFields } from './dom.js';
import { saveHistory } from './actions.js';
import { renderLayerList, renderShapeList } from './cards.js';
import { exportFileName } from '../model/filename.js';
import { showNotice } from './notice.js';
import { attachSizeLimit, sizeLimit } from './exportsize.js';
import { formatSize, searchQuality } from '../model/exportsize.js';

// Project files take their name by the same rule.
export { exportFileName };

const WEBP_QUALITY = 0.9;
// The WebP format's own limit per side; the host refuses anything larger. JPG keeps to it too.
const HOST_WEBP_MAX_SIDE = 16383;

export function download(url, name) {
  const link = document.createElement('a');
  link.download = name;
  link.href = url;
  link.click();
}

// btoa takes a binary string; building it in chunks keeps the argument lists of fromCharCode short.
function base64OfBytes(bytes) {
  const CHUNK = 0x8000;
  const parts = [];
  for (let i = 0; i < bytes.length; i += CHUNK) {
    parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + CHUNK)));
  }
  return btoa(parts.join(''));
}

// WebKitGTK has no WebP encoder: its toDataURL('image/webp') silently gives PNG bytes, which would be
// saved under a .webp name. The host encodes the pixels instead. Binary values do not cross the
// bridge, so the pixels go as Base64 and the file comes back as Base64. The pixels are read once:
// a size-limit search encodes them at several qualities.
function hostWebpEncoder(canvas) {
  const { width, height } = canvas;
  const pixels = canvas.getContext('2d').getImageData(0, 0, width, height).data;
  const rgba = base64OfBytes(new Uint8Array(pixels.buffer, pixels.byteOffset, pixels.byteLength));
  return async (quality) => {
    const webp = await window.__HOST__.invoke('encode_webp', { width, height, rgba, quality: Math.round(quality * 100) });
    if (typeof webp !== 'string' || webp === '') throw new Error('the host answered no WebP bytes');
    return `data:image/webp;base64,${webp}`;
  };
}

// Each format's quality (0..1, where the search starts) and its name in the notice.
const JPEG_QUALITY = 0.92;
const FORMATS = {
  'image/webp': { quality: WEBP_QUALITY, label: 'WebP' },
  'image/jpeg': { quality: JPEG_QUALITY, label: 'JPG' },
  'image/png': { quality: null, label: 'PNG' },
};

export async function exportImage(format, extension) {
  // A drag under way ends here, where the layer stands; the picture carries neither grid nor guide.
  const endsDrag = state.isDragging && state.dragTargetLayer != null;
  state.isDragging = false;
  drawThumbnail({ exact: true });
  // What was exported is what the project holds: the position the drag reached is recorded (and
  // saved), so neither a restart nor an undo goes back past a picture the user has.
  if (endsDrag) recordEndedDrag();
  const canvas = el('thumbnailCanvas');
  const limit = sizeLimit();
  const { quality } = FORMATS[format];
  const fitsSide = canvas.width <= HOST_WEBP_MAX_SIDE && canvas.height <= HOST_WEBP_MAX_SIDE;
  const url = quality === null ? canvas.toDataURL(format) : canvas.toDataURL(format, quality);

  if (format !== 'image/png' && fitsSide && url.startsWith(`data:${format}`)) {
    // The web view encodes this format: the quality can be searched.
    await saveSearched(format, extension, limit, (q) => (q === quality ? url : canvas.toDataURL(format, q)));
    return;
  }
  if (format === 'image/webp' && window.__HOST__ && fitsSide) {
    // No WebP from the web view (WebKitGTK gives PNG bytes and would have them saved under a .webp
    // name): the host encodes the pixels, and the quality is searched as the web view's would be.
    try {
      await saveSearched(format, extension, limit, hostWebpEncoder(canvas));
      return;
    } catch (error) {
      console.warn('WebP の変換に失敗したため、PNG として保存します:', error);
    }
  }
  // PNG, or no encoder of the format for this canvas (beyond 16,383 px per side the web view
  // answers "data:,"): a PNG is saved under a .png name, never under the format's own.
  const png = url.startsWith('data:image/png') ? url : canvas.toDataURL('image/png');
  saveChecked(png, 'png', limit, { format: 'image/png', quality: null });
}

// The quality search of a format the web view encodes: the best quality whose file fits the limit.
async function saveSearched(format, extension, limit, encodeAt) {
  const start = Math.round(FORMATS[format].quality * 100);
  const { fits, best } = await searchQuality(async (q) => {
    const url = await encodeAt(q);
    return { url, size: bytesIn(url) };
  }, limit, { start });
  if (!fits) {
    tellNotSaved(extension, best.size, limit, `even at the lowest quality ${best.quality.toFixed(2)}`);
    return;
  }
  saveEncoded(best.url, extension, limit, { format, quality: best.quality });
}

function saveChecked(url, extension, limit, how) {
  if (hasBytes(url) && limit !== null && bytesIn(url) > limit) {
    tellNotSaved(extension, bytesIn(url), limit, how.quality === null ? '' : `at quality ${how.quality.toFixed(2)}`);
    return;
  }
  saveEncoded(url, extension, limit, how);
}

// An encoder that cannot take the canvas answers "data:,": that never becomes a file.
function saveEncoded(url, extension, limit, { format, quality }) {
  if (!hasBytes(url)) {
    console.warn('画像を書き出せませんでした（キャンバスが大きすぎます）:', extension);
    return;
  }
  const name = exportFileName(readFields().fileName, extension);
  download(url, name);
  const parts = [`${FORMATS[format].label} ${formatSize(bytesIn(url))}`];
  if (quality !== null) parts.push(`quality ${quality.toFixed(2)}`);
  if (limit !== null) parts.push(`limit ${formatSize(limit)}`);
  showNotice(`Exported ${name}: ${parts.join(', ')}`, { above: true });
}

function tellNotSaved(extension, size, limit, how) {
  const name = exportFileName(readFields().fileName, extension);
  showNotice(`Not saved: ${name} came out at ${formatSize(size)}${how ? ` ${how}` : ''}, over the limit of ${formatSize(limit)}`,
    { above: true });
}

function hasBytes(url) {
  const comma = url.indexOf(',');
  return url.startsWith('data:image/') && comma > 0 && comma < url.length - 1;
}

// The file's size from its Base64 data URL.
function bytesIn(url) {
  const data = url.slice(url.indexOf(',') + 1);
  const padding = data.endsWith('==') ? 2 : data.endsWith('=') ? 1 : 0;
  return (data.length / 4) * 3 - padding;
}

// The cards show the position the layer was dragged to (a graphic card does not follow a drag).
function recordEndedDrag() {
  renderLayerList();
  renderShapeList();
  saveHistory();
}

export function attachExport() {
  attachSizeLimit();
  el('downloadWebP').addEventListener('click', () => exportImage('image/webp', 'webp'));
  el('downloadPNG').addEventListener('click', () => exportImage('image/png', 'png'));
  el('downloadJPG').addEventListener('click', () => exportImage('image/jpeg', 'jpg'));
}
