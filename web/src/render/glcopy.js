// Copies one rectangle of the GL drawing buffer onto a 2D canvas at the same place, through
// `readPixels` and an intermediate 2D canvas. Handing a freshly rendered GL frame to `drawImage`
// costs the engines time in proportion to the whole surface; this path costs in proportion to the
// rectangle. The result is the same: the GL pixels are premultiplied, the 2D canvas's image data is
// not, and putting the un-premultiplied values back premultiplies them to the very same values, so
// drawing the intermediate canvas blends exactly what a copy of the GL canvas blends.

let unpremultiplied = null;

// unpremultiplied[a * 256 + c]: the straight colour value of premultiplied value c at alpha a.
function unpremultiplyTable() {
  if (unpremultiplied) return unpremultiplied;
  unpremultiplied = new Uint8Array(256 * 256);
  for (let a = 1; a < 256; a++) {
    for (let c = 0; c < 256; c++) unpremultiplied[a * 256 + c] = Math.min(255, Math.round((c * 255) / a));
  }
  return unpremultiplied;
}

// Turns the bottom-up, premultiplied GL rows of `words` (one little-endian RGBA pixel per word) into
// top-down, straight rows in place, so that the intermediate canvas is drawn untransformed: the
// engines copy an untransformed canvas several times faster than a mirrored one. `spare` holds one
// row or more. Transparent and opaque pixels are their own straight values; flat fills repeat one pixel
// value over long runs, so each run is looked up once and filled. Signed words stay small integers
// for the engines, so the alpha tests are shifts.
export function straightenFlipped(words, w, h, spare) {
  for (let top = 0, bottom = h - 1; top < bottom; top++, bottom--) {
    const t0 = top * w;
    const b0 = bottom * w;
    spare.set(words.subarray(t0, t0 + w));
    words.copyWithin(t0, b0, b0 + w);
    words.set(spare.subarray(0, w), b0);
  }
  const table = unpremultiplyTable();
  const n = w * h;
  let i = 0;
  while (i < n) {
    const word = words[i];
    if (word === 0 || word >> 24 === -1) {
      i++;
      continue;
    }
    const base = (word >>> 24) * 256;
    const straight = (word & -16777216) | (table[base + ((word >> 16) & 255)] << 16)
      | (table[base + ((word >> 8) & 255)] << 8) | table[base + (word & 255)];
    let end = i + 1;
    while (end < n && words[end] === word) end++;
    if (end - i > 8) words.fill(straight, i, end);
    else for (let k = i; k < end; k++) words[k] = straight;
    i = end;
  }
}

// The intermediate canvas holds this many rows: the rectangle passes through it in bands, so
// that it never needs a surface the size of the preview.
const BAND_ROWS = 64;

export function createRectCopier(document) {
  let buffer = new ArrayBuffer(0);
  let spare = new Int32Array(0);
  let stage = null;
  let stageCtx = null;

  function room(w, h) {
    const bytes = w * h * 4;
    if (buffer.byteLength < bytes) buffer = new ArrayBuffer(bytes);
    if (spare.length < w) spare = new Int32Array(w);
    if (!stage || stage.width < w) {
      stage = document.createElement('canvas');
      stage.width = w;
      stage.height = BAND_ROWS;
      stageCtx = stage.getContext('2d');
    }
    return new ImageData(new Uint8ClampedArray(buffer, 0, bytes), w, h);
  }

  // Reading and painting are apart so that the GL implementation can render the next pass while
  // the page straightens and paints this one; one rectangle is held at a time.
  let held = null;
  return {
    // `rect` {x, y, w, h} in canvas pixels, top-left origin; the GL surface is `surfaceHeight` tall.
    read(gl, rect, surfaceHeight) {
      const { x, y, w, h } = rect;
      held = { rect, image: room(w, h) };
      gl.readPixels(x, surfaceHeight - y - h, w, h, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(buffer, 0, w * h * 4));
    },
    // Blends the rectangle last read onto `ctx` at the place it was read from.
    paint(ctx) {
      const { rect: { x, y, w, h }, image } = held;
      held = null;
      straightenFlipped(new Int32Array(buffer, 0, w * h), w, h, spare);
      for (let top = 0; top < h; top += BAND_ROWS) {
        const rows = Math.min(BAND_ROWS, h - top);
        stageCtx.putImageData(image, 0, -top, 0, top, w, rows);
        ctx.drawImage(stage, 0, 0, w, rows, x, y + top, w, rows);
      }
    },
  };
}
