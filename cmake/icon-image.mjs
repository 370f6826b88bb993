// node cmake/icon-image.mjs <in.png> <out.dib>: an 8-bit RGBA PNG as the image of an icon resource in the
// classic form (a 32-bit BITMAPINFOHEADER DIB, rows bottom-up, then an all-clear AND mask), which every
// loader reads; only the 256-pixel image of the group stays PNG.
import { readFileSync, writeFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

const [input, output] = process.argv.slice(2);
const png = readFileSync(input);
let width = 0, height = 0;
const data = [];
for (let at = 8; at < png.length;) {
  const length = png.readUInt32BE(at), type = png.toString('latin1', at + 4, at + 8);
  const body = png.subarray(at + 8, at + 8 + length);
  if (type === 'IHDR') {
    width = body.readUInt32BE(0); height = body.readUInt32BE(4);
    if (body[8] !== 8 || body[9] !== 6 || body[12] !== 0) throw new Error(`${input}: not a plain 8-bit RGBA PNG`);
  }
  if (type === 'IDAT') data.push(body);
  at += 12 + length;
}
const raw = inflateSync(Buffer.concat(data));
const stride = width * 4;
const rgba = Buffer.alloc(stride * height);
const paeth = (a, b, c) => {
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
};
for (let y = 0; y < height; y++) {
  const filter = raw[y * (stride + 1)];
  for (let x = 0; x < stride; x++) {
    const byte = raw[y * (stride + 1) + 1 + x];
    const left = x >= 4 ? rgba[y * stride + x - 4] : 0;
    const up = y > 0 ? rgba[(y - 1) * stride + x] : 0;
    const corner = x >= 4 && y > 0 ? rgba[(y - 1) * stride + x - 4] : 0;
    const guess = [0, left, up, (left + up) >> 1, paeth(left, up, corner)][filter];
    rgba[y * stride + x] = (byte + guess) & 0xff;
  }
}
const maskStride = Math.ceil(width / 32) * 4;
const dib = Buffer.alloc(40 + stride * height + maskStride * height);
dib.writeUInt32LE(40, 0);
dib.writeInt32LE(width, 4);
dib.writeInt32LE(height * 2, 8);  // colour and mask, one above the other
dib.writeUInt16LE(1, 12);
dib.writeUInt16LE(32, 14);
for (let y = 0; y < height; y++) {
  for (let x = 0; x < width; x++) {
    const from = y * stride + x * 4, to = 40 + (height - 1 - y) * stride + x * 4;
    dib[to] = rgba[from + 2]; dib[to + 1] = rgba[from + 1]; dib[to + 2] = rgba[from]; dib[to + 3] = rgba[from + 3];
  }
}
writeFileSync(output, dib);
