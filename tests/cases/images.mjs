// Small pictures made by the tests, good and bad, for the image layers in both engines. Node only
// (zlib); the pictures an engine encodes better itself (JPEG, WebP) are made in the page and handed
// here as bytes.
import { deflateSync } from 'node:zlib';

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
const u32 = (n) => [(n >>> 24) & 255, (n >>> 16) & 255, (n >>> 8) & 255, n & 255];
function chunk(type, data) {
  const body = [...Buffer.from(type, 'latin1'), ...data];
  return [...u32(data.length), ...body, ...u32(crc32(body))];
}
const SIGNATURE = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];

// An RGBA PNG; `pixel(x, y)` -> [r, g, b, a].
export function pngBytes(width, height, pixel) {
  const rows = [];
  for (let y = 0; y < height; y++) {
    rows.push(0);
    for (let x = 0; x < width; x++) rows.push(...pixel(x, y));
  }
  return Buffer.from([...SIGNATURE, ...chunk('IHDR', [...u32(width), ...u32(height), 8, 6, 0, 0, 0]),
    ...chunk('IDAT', [...deflateSync(Buffer.from(rows))]), ...chunk('IEND', [])]);
}

// Left half opaque red, right half half-transparent blue: transparency and orientation in one.
export const alphaPng = (width = 8, height = 4) =>
  pngBytes(width, height, (x) => (x < width / 2 ? [255, 0, 0, 255] : [0, 0, 255, 128]));

// A PNG whose header claims 100,000 x 100,000 pixels in 2 KB.
export function headerBombPng() {
  const bytes = [...SIGNATURE, ...chunk('IHDR', [...u32(100000), ...u32(100000), 8, 6, 0, 0, 0])];
  return Buffer.from([...bytes, ...new Array(2048 - bytes.length).fill(0)]);
}

// A GIF of `frames` 1 x 1 frames (only the first is drawn).
export function manyFramesGif(frames) {
  const head = [...Buffer.from('GIF89a', 'latin1'), 1, 0, 1, 0, 0x80, 0, 0, 0, 200, 0, 255, 255, 255];
  const frame = [0x21, 0xf9, 4, 0, 0, 0, 0, 0, 0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0];
  const out = [...head];
  for (let i = 0; i < frames; i++) out.push(...frame);
  out.push(0x3b);
  return Buffer.from(out);
}

// A 24-bit BMP of width x height, every pixel [r, g, b].
export function bmpBytes(width, height, [r, g, b]) {
  const rowBytes = Math.ceil((width * 3) / 4) * 4;
  const size = 54 + rowBytes * height;
  const out = Buffer.alloc(size);
  out.write('BM', 0, 'latin1');
  out.writeUInt32LE(size, 2);
  out.writeUInt32LE(54, 10);
  out.writeUInt32LE(40, 14);
  out.writeInt32LE(width, 18);
  out.writeInt32LE(height, 22);
  out.writeUInt16LE(1, 26);
  out.writeUInt16LE(24, 28);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) out.set([b, g, r], 54 + y * rowBytes + x * 3);
  }
  return out;
}

// A JPEG with an EXIF orientation tag (6: the camera was turned a quarter clockwise) put right
// after its start marker.
export function withExifOrientation(jpeg, orientation) {
  const tiff = [0x4d, 0x4d, 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, orientation, 0, 0, 0, 0, 0, 0];
  const body = [...Buffer.from('Exif\0\0', 'latin1'), ...tiff];
  const app1 = [0xff, 0xe1, ((body.length + 2) >> 8) & 255, (body.length + 2) & 255, ...body];
  return Buffer.from([...jpeg.subarray(0, 2), ...app1, ...jpeg.subarray(2)]);
}

export const svgText = (inner, size = 'width="40" height="20"') =>
  `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" ${size}>${inner}</svg>`;

// SVGs that must draw without doing anything else: `marker` is set on window by a script that runs.
export const hostileSvgs = (origin) => ({
  script: svgText('<rect width="40" height="20" fill="#00ff00"/><script>window.top.svgRan = 1; parent.svgRan = 1;</script>'
    + '<rect width="40" height="20" fill="#00ff00" onload="window.top.svgRan = 1"/>'),
  external: svgText(`<rect width="40" height="20" fill="#00ff00"/><image href="${origin}/probe.png" xlink:href="${origin}/probe.png" width="40" height="20"/>`),
});

export const billionLaughs = () => `<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY a "aaaaaaaaaa">`
  + Array.from({ length: 9 }, (_, i) => `<!ENTITY ${String.fromCharCode(98 + i)} "${`&${String.fromCharCode(97 + i)};`.repeat(10)}">`).join('')
  + `]><svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><text>&j;</text></svg>`;

// The files a bad import meets, with the start of the notice each must give. `jpeg` is a real JPEG.
export function badInputs(jpeg) {
  return [
    { name: 'notes.png', bytes: Buffer.from('this is text, not a picture'), notice: 'notes.png was not added: it is not an image' },
    { name: 'empty.png', bytes: Buffer.alloc(0), notice: 'empty.png was not added: the file is empty' },
    { name: 'cut.jpg', bytes: jpeg.subarray(0, Math.floor(jpeg.length / 3)), notice: 'cut.jpg was not added:' },
    { name: 'bomb.png', bytes: headerBombPng(), notice: 'bomb.png was not added: it is 100000 x 100000 pixels' },
    { name: 'laughs.svg', bytes: Buffer.from(billionLaughs()), notice: 'laughs.svg was not added: the SVG declares XML entities' },
  ];
}

// Run in the page: a picture the engine itself encodes, as Base64: its left half red, its right half
// blue. [type, width, height] as one argument, as both drivers pass it.
export function twoColourImage([type, width, height]) {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const ctx = canvas.getContext('2d');
  ctx.fillStyle = '#ff0000';
  ctx.fillRect(0, 0, width / 2, height);
  ctx.fillStyle = '#0000ff';
  ctx.fillRect(width / 2, 0, width / 2, height);
  return canvas.toDataURL(type, 0.95).split(',')[1];
}
