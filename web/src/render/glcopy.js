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

// GL rows run bottom-up, image rows top-down: row r of `from` becomes row h - 1 - r of `to`. Flat
// fills repeat one pixel value over long runs, so the last pixel's result is reused for its twin.
function flipUnpremultiplied(from, to, w, h) {
  const table = unpremultiplyTable();
  const from32 = new Uint32Array(from.buffer, from.byteOffset, w * h);
  const to32 = new Uint32Array(to.buffer, to.byteOffset, w * h);
  let lastIn = 0;
  let lastOut = 0;
  for (let r = 0; r < h; r++) {
    const src = r * w;
    const dst = (h - 1 - r) * w;
    for (let i = 0; i < w; i++) {
      const word = from32[src + i];
      if (word !== lastIn) {
        lastIn = word;
        const p = (src + i) * 4;
        const a = from[p + 3];
        if (a === 255) {
          lastOut = word;
        } else {
          const o = (dst + i) * 4;
          const row = a * 256;
          to[o] = table[row + from[p]];
          to[o + 1] = table[row + from[p + 1]];
          to[o + 2] = table[row + from[p + 2]];
          to[o + 3] = a;
          lastOut = to32[dst + i];
        }
      }
      to32[dst + i] = lastOut;
    }
  }
}

export function createRectCopier(document) {
  let buffer = new ArrayBuffer(0);
  let stage = null;
  let stageCtx = null;

  function room(w, h) {
    const bytes = w * h * 4;
    if (buffer.byteLength < 2 * bytes) buffer = new ArrayBuffer(2 * bytes);
    if (!stage || stage.width < w || stage.height < h) {
      stage = document.createElement('canvas');
      stage.width = Math.max(w, stage ? stage.width : 0);
      stage.height = Math.max(h, stage ? stage.height : 0);
      stageCtx = stage.getContext('2d');
    }
    return {
      read: new Uint8Array(buffer, 0, bytes),
      image: new ImageData(new Uint8ClampedArray(buffer, bytes, bytes), w, h),
    };
  }

  // `rect` {x, y, w, h} in canvas pixels, top-left origin; the GL surface is `surfaceHeight` tall.
  return function copyRect(gl, ctx, rect, surfaceHeight) {
    const { x, y, w, h } = rect;
    const { read, image } = room(w, h);
    gl.readPixels(x, surfaceHeight - y - h, w, h, gl.RGBA, gl.UNSIGNED_BYTE, read);
    flipUnpremultiplied(read, new Uint8Array(image.data.buffer, image.data.byteOffset, w * h * 4), w, h);
    stageCtx.putImageData(image, 0, 0);
    ctx.drawImage(stage, 0, 0, w, h, x, y, w, h);
  };
}
