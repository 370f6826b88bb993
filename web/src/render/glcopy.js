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

// Un-premultiplies `w` x `h` pixels from the bottom-up GL rows of `src` into top-down rows of `dst`,
// so that the intermediate canvas is drawn untransformed: the engines copy an untransformed canvas
// several times faster than a mirrored one. Transparent and opaque pixels are their own straight
// values; flat fills repeat one pixel value over long runs, so the last result is reused for its
// twin. Signed words stay small integers for the engines, so the alpha test is a shift.
function unpremultiplyFlipped(src, dst, w, h) {
  const table = unpremultiplyTable();
  const from = new Int32Array(src.buffer, src.byteOffset, w * h);
  const to = new Int32Array(dst.buffer, dst.byteOffset, w * h);
  let lastIn = 0;
  let lastOut = 0;
  for (let row = 0; row < h; row++) {
    const s0 = (h - 1 - row) * w;
    const d0 = row * w;
    for (let i = 0; i < w; i++) {
      const word = from[s0 + i];
      if (word === lastIn) {
        to[d0 + i] = lastOut;
      } else if (word === 0 || word >> 24 === -1) {
        to[d0 + i] = word;
      } else {
        lastIn = word;
        const p = (s0 + i) * 4;
        const q = (d0 + i) * 4;
        const alpha = src[p + 3];
        const base = alpha * 256;
        dst[q] = table[base + src[p]];
        dst[q + 1] = table[base + src[p + 1]];
        dst[q + 2] = table[base + src[p + 2]];
        dst[q + 3] = alpha;
        lastOut = to[d0 + i];
      }
    }
  }
}

export function createRectCopier(document) {
  let raw = new Uint8Array(0);
  let buffer = new ArrayBuffer(0);
  let stage = null;
  let stageCtx = null;

  function room(w, h) {
    const bytes = w * h * 4;
    if (raw.byteLength < bytes) raw = new Uint8Array(bytes);
    if (buffer.byteLength < bytes) buffer = new ArrayBuffer(bytes);
    if (!stage || stage.width < w || stage.height < h) {
      stage = document.createElement('canvas');
      stage.width = Math.max(w, stage ? stage.width : 0);
      stage.height = Math.max(h, stage ? stage.height : 0);
      stageCtx = stage.getContext('2d');
    }
    return new ImageData(new Uint8ClampedArray(buffer, 0, bytes), w, h);
  }

  // `rect` {x, y, w, h} in canvas pixels, top-left origin; the GL surface is `surfaceHeight` tall.
  return function copyRect(gl, ctx, rect, surfaceHeight) {
    const { x, y, w, h } = rect;
    const image = room(w, h);
    const read = raw.subarray(0, w * h * 4);
    gl.readPixels(x, surfaceHeight - y - h, w, h, gl.RGBA, gl.UNSIGNED_BYTE, read);
    unpremultiplyFlipped(read, new Uint8Array(image.data.buffer, 0, w * h * 4), w, h);
    stageCtx.putImageData(image, 0, 0);
    ctx.drawImage(stage, 0, 0, w, h, x, y, w, h);
  };
}
