// The X server as a user meets it: real pointer input through xdotool, windows found by title, and
// the pixels on the screen through xwd.
import { execFileSync } from 'node:child_process';
import { deflateSync } from 'node:zlib';

import { waitFor } from './harness.mjs';

export function x11(display) {
  const run = (tool, args, encoding = 'utf8') =>
    execFileSync(tool, args, {
      encoding, env: { ...process.env, DISPLAY: display }, maxBuffer: 64 << 20, stdio: ['ignore', 'pipe', 'pipe'],
    });
  const xdotool = (...args) => run('xdotool', args.map(String)).trim();
  return {
    xdotool,
    // The id of the visible window whose title matches `pattern`, once there is one (within `ms`).
    window: (pattern, what = pattern, ms = undefined) => waitFor(() => {
      try {
        return xdotool('search', '--onlyvisible', '--name', pattern).split('\n')[0] || null;
      } catch {
        return null;  // xdotool exits 1 while nothing matches
      }
    }, `a window "${what}"`, ms),
    windowGone: (id) => waitFor(() => {
      try {
        return !/IsViewable/.test(run('xwininfo', ['-id', id]));
      } catch {
        return true;  // destroyed
      }
    }, `window ${id} to close`),
    geometry(id) {
      const out = xdotool('getwindowgeometry', '--shell', id);
      const v = Object.fromEntries(out.split('\n').map((l) => l.split('=')).map(([k, n]) => [k, Number(n)]));
      return { x: v.X, y: v.Y, width: v.WIDTH, height: v.HEIGHT };
    },
    click: (x, y) => xdotool('mousemove', Math.round(x), Math.round(y), 'click', 1),
    // A held-button drag from one point to another in `steps` motion events.
    drag(from, to, steps = 20) {
      xdotool('mousemove', Math.round(from[0]), Math.round(from[1]), 'mousedown', 1);
      for (let i = 1; i <= steps; i++) {
        const t = i / steps;
        xdotool('mousemove', Math.round(from[0] + (to[0] - from[0]) * t), Math.round(from[1] + (to[1] - from[1]) * t));
      }
      xdotool('mouseup', 1);
    },
    key: (...keys) => xdotool('key', ...keys),
    // The pixels of one window as it is drawn (the root window's capture leaves some windows black).
    pixels: (id) => parseXwd(run('xwd', ['-id', id, '-silent'], 'buffer')),
  };
}

// An XWD image (ZPixmap, 24 or 32 bits per pixel) -> {width, height, rgb(x, y), png()}.
export function parseXwd(bytes) {
  const word = (i) => bytes.readUInt32BE(i * 4);
  const [headerSize, width, height, byteOrder, bitsPerPixel, bytesPerLine, colours] =
    [word(0), word(4), word(5), word(7), word(11), word(12), word(19)];
  const data = headerSize + colours * 12;
  const step = bitsPerPixel / 8;
  const rgb = (x, y) => {
    const at = data + y * bytesPerLine + x * step;
    const value = byteOrder === 0 ? bytes.readUIntLE(at, 3) : bytes.readUIntBE(at + step - 3, 3);
    return [(value >> 16) & 255, (value >> 8) & 255, value & 255];
  };
  return { width, height, rgb, png: (box) => png(rgb, box ?? { x: 0, y: 0, width, height }) };
}

// A PNG of a box of the screen, for a failing test to leave behind.
function png(rgb, { x, y, width, height }) {
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let row = 0; row < height; row++) {
    for (let col = 0; col < width; col++) {
      const [r, g, b] = rgb(x + col, y + row);
      raw.set([r, g, b], row * (width * 3 + 1) + 1 + col * 3);
    }
  }
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (buf) => {
    let c = 0xffffffff;
    for (const b of buf) c = crcTable[(c ^ b) & 255] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, body) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, 'latin1');
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(crc(Buffer.concat([head.subarray(4), body])), 0);
    return Buffer.concat([head, body, tail]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from('\x89PNG\r\n\x1a\n', 'latin1'), chunk('IHDR', ihdr),
    chunk('IDAT', deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}
