// Export of the composed picture as a named download.
import { state } from '../state.js';
import { drawThumbnail } from '../render/compositor.js';
import { el, readFields } from './dom.js';
import { saveHistory } from './actions.js';
import { renderLayerList, renderShapeList } from './cards.js';
import { exportFileName } from '../model/filename.js';

// Project files take their name by the same rule.
export { exportFileName };

const WEBP_QUALITY = 0.9;
// The WebP format's own limit per side; the host refuses anything larger.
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
// bridge, so the pixels go as Base64 and the file comes back as Base64.
async function encodeWebpOnHost(canvas) {
  const { width, height } = canvas;
  const pixels = canvas.getContext('2d').getImageData(0, 0, width, height).data;
  const rgba = base64OfBytes(new Uint8Array(pixels.buffer, pixels.byteOffset, pixels.byteLength));
  const webp = await window.__HOST__.invoke('encode_webp', { width, height, rgba });
  if (typeof webp !== 'string' || webp === '') throw new Error('the host answered no WebP bytes');
  return `data:image/webp;base64,${webp}`;
}

export async function exportImage(format, extension) {
  // A drag under way ends here, where the layer stands; the picture carries neither grid nor guide.
  const endsDrag = state.isDragging && state.dragTargetLayer != null;
  state.isDragging = false;
  drawThumbnail();
  // What was exported is what the project holds: the position the drag reached is recorded (and
  // saved), so neither a restart nor an undo goes back past a picture the user has.
  if (endsDrag) recordEndedDrag();
  const name = exportFileName(readFields().fileName, extension);
  const canvas = el('thumbnailCanvas');
  const url = format === 'image/webp' ? canvas.toDataURL(format, WEBP_QUALITY) : canvas.toDataURL(format);

  if (format === 'image/webp' && !url.startsWith('data:image/webp')) {
    // No WebP from the web view: PNG bytes where it has no encoder (WebKitGTK), "data:," where the
    // canvas is beyond its encoder's size. The host encodes the pixels when there is one.
    if (window.__HOST__ && canvas.width <= HOST_WEBP_MAX_SIDE && canvas.height <= HOST_WEBP_MAX_SIDE) {
      let webp;
      try {
        webp = await encodeWebpOnHost(canvas);
      } catch (error) {
        console.warn('WebP の変換に失敗したため、PNG として保存します:', error);
      }
      if (webp) {
        download(webp, name);
        return;
      }
    }
    // Without a WebP encoder anywhere, a PNG is saved under a .png name, never under .webp.
    saveEncoded(url.startsWith('data:image/png') ? url : canvas.toDataURL('image/png'), 'png');
    return;
  }
  saveEncoded(url, extension);
}

// An encoder that cannot take the canvas answers "data:,": that never becomes a file.
function saveEncoded(url, extension) {
  if (!hasBytes(url)) {
    console.warn('画像を書き出せませんでした（キャンバスが大きすぎます）:', extension);
    return;
  }
  download(url, exportFileName(readFields().fileName, extension));
}

function hasBytes(url) {
  const comma = url.indexOf(',');
  return url.startsWith('data:image/') && comma > 0 && comma < url.length - 1;
}

// The cards show the position the layer was dragged to (a graphic card does not follow a drag).
function recordEndedDrag() {
  renderLayerList();
  renderShapeList();
  saveHistory();
}

export function attachExport() {
  el('downloadWebP').addEventListener('click', () => exportImage('image/webp', 'webp'));
  el('downloadPNG').addEventListener('click', () => exportImage('image/png', 'png'));
}
