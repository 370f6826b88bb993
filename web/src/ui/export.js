// Export of the composed picture as a named download.
import { state } from '../state.js';
import { drawThumbnail } from '../render/compositor.js';
import { el, readFields } from './dom.js';

const WEBP_QUALITY = 0.9;

export function exportFileName(fieldText, extension) {
  return `${fieldText.trim() || 'thumbnail'}.${extension}`;
}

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
  return `data:image/webp;base64,${await window.__HOST__.invoke('encode_webp', { width, height, rgba })}`;
}

export async function exportImage(format, extension) {
  // A drag under way ends here, where the layer stands; the picture carries neither grid nor guide.
  state.isDragging = false;
  drawThumbnail();
  const name = exportFileName(readFields().fileName, extension);
  const canvas = el('thumbnailCanvas');
  const url = format === 'image/webp' ? canvas.toDataURL(format, WEBP_QUALITY) : canvas.toDataURL(format);

  if (format === 'image/webp' && !url.startsWith('data:image/webp') && window.__HOST__) {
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
  // Without a WebP encoder anywhere, the web view's bytes are saved under the extension of what they
  // are, so that no PNG file ever carries a .webp name.
  const savedAs = format === 'image/webp' && url.startsWith('data:image/png') ? 'png' : extension;
  download(url, exportFileName(readFields().fileName, savedAs));
}

export function attachExport() {
  el('downloadWebP').addEventListener('click', () => exportImage('image/webp', 'webp'));
  el('downloadPNG').addEventListener('click', () => exportImage('image/png', 'png'));
}
