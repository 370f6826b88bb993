// Draws the application icon at 16, 32, 128 and 256 pixels and writes each as an
// 8-bit RGBA PNG beside this script: `node icons/make-icons.mjs`.
// The icon is a rounded indigo tile with a white "Z" stroke and a translucent
// amber disc, drawn from signed distances with 4x4 supersampling so that the
// small sizes stay crisp without hand-tuned pixels.
import { deflateSync } from 'node:zlib';
import { writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
export const SIZES = [16, 32, 128, 256];

// Distances in the unit square (0..1, y down); negative inside.
const roundedBox = (x, y, half, radius) => {
  const qx = Math.abs(x - 0.5) - half + radius;
  const qy = Math.abs(y - 0.5) - half + radius;
  const outside = Math.hypot(Math.max(qx, 0), Math.max(qy, 0));
  return outside + Math.min(Math.max(qx, qy), 0) - radius;
};

const segment = (x, y, ax, ay, bx, by) => {
  const px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  const t = Math.max(0, Math.min(1, (px * dx + py * dy) / (dx * dx + dy * dy)));
  return Math.hypot(px - t * dx, py - t * dy);
};

const zStroke = (x, y) => Math.min(
  segment(x, y, 0.28, 0.29, 0.72, 0.29),
  segment(x, y, 0.72, 0.29, 0.28, 0.71),
  segment(x, y, 0.28, 0.71, 0.72, 0.71)) - 0.075;

const over = (dst, [r, g, b, a]) => {
  const out = dst[3] + a * (1 - dst[3]);
  if (out === 0) return [0, 0, 0, 0];
  const mix = (d, s) => (s * a + d * dst[3] * (1 - a)) / out;
  return [mix(dst[0], r), mix(dst[1], g), mix(dst[2], b), out];
};

function shade(x, y) {
  let px = [0, 0, 0, 0];
  if (roundedBox(x, y, 0.47, 0.16) <= 0) {
    const t = y; // vertical gradient, indigo to violet
    px = over(px, [0.24 + 0.18 * t, 0.22 + 0.02 * t, 0.72 + 0.1 * t, 1]);
  }
  if (Math.hypot(x - 0.7, y - 0.7) - 0.2 <= 0 && px[3] > 0) px = over(px, [0.98, 0.7, 0.2, 0.75]);
  if (zStroke(x, y) <= 0) px = over(px, [1, 1, 1, 1]);
  return px;
}

export function render(size, samples = 4) {
  const rgba = Buffer.alloc(size * size * 4);
  for (let j = 0; j < size; j++) {
    for (let i = 0; i < size; i++) {
      const acc = [0, 0, 0, 0];
      for (let sj = 0; sj < samples; sj++) {
        for (let si = 0; si < samples; si++) {
          const [r, g, b, a] = shade((i + (si + 0.5) / samples) / size, (j + (sj + 0.5) / samples) / size);
          acc[0] += r * a; acc[1] += g * a; acc[2] += b * a; acc[3] += a;
        }
      }
      const o = (j * size + i) * 4;
      const alpha = acc[3] / (samples * samples);
      for (let c = 0; c < 3; c++) rgba[o + c] = acc[3] ? Math.round((acc[c] / acc[3]) * 255) : 0;
      rgba[o + 3] = Math.round(alpha * 255);
    }
  }
  return rgba;
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
const crc32 = (buf) => {
  let c = 0xffffffff;
  for (const byte of buf) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
};
const chunk = (type, data) => {
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const len = Buffer.alloc(4); len.writeUInt32BE(data.length);
  const crc = Buffer.alloc(4); crc.writeUInt32BE(crc32(body));
  return Buffer.concat([len, body, crc]);
};

export function png(size, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let j = 0; j < size; j++) rgba.copy(rows, j * (size * 4 + 1) + 1, j * size * 4, (j + 1) * size * 4);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header), chunk('IDAT', deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0)),
  ]);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  for (const size of SIZES) writeFileSync(join(here, `zanfora-${size}.png`), png(size, render(size)));
}
