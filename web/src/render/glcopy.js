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

// Un-premultiplies the pixels in place. Transparent and opaque pixels are their own straight
// values; flat fills repeat one pixel value over long runs, so the last result is reused for its
// twin. Signed words stay small integers for the engines, so the alpha test is a shift.
function unpremultiplyInPlace(bytes, count) {
  const table = unpremultiplyTable();
  const words = new Int32Array(bytes.buffer, bytes.byteOffset, count);
  let lastIn = 0;
  let lastOut = 0;
  for (let k = 0; k < count; k++) {
    const word = words[k];
    if (word === lastIn) {
      words[k] = lastOut;
    } else if (word !== 0 && word >> 24 !== -1) {
      lastIn = word;
      const p = k * 4;
      const row = bytes[p + 3] * 256;
      bytes[p] = table[row + bytes[p]];
      bytes[p + 1] = table[row + bytes[p + 1]];
      bytes[p + 2] = table[row + bytes[p + 2]];
      lastOut = words[k];
    }
  }
}

export function createRectCopier(document) {
  let buffer = new ArrayBuffer(0);
  let stage = null;
  let stageCtx = null;

  function room(w, h) {
    const bytes = w * h * 4;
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
  // The GL rows arrive bottom-up and stay so on the intermediate canvas; drawing it mirrored
  // vertically puts them the right way up, one whole pixel onto one whole pixel.
  return function copyRect(gl, ctx, rect, surfaceHeight) {
    const { x, y, w, h } = rect;
    const image = room(w, h);
    const bytes = new Uint8Array(image.data.buffer, image.data.byteOffset, w * h * 4);
    gl.readPixels(x, surfaceHeight - y - h, w, h, gl.RGBA, gl.UNSIGNED_BYTE, bytes);
    unpremultiplyInPlace(bytes, w * h);
    stageCtx.putImageData(image, 0, 0);
    ctx.save();
    ctx.translate(x, y + h);
    ctx.scale(1, -1);
    ctx.drawImage(stage, 0, 0, w, h, 0, 0, w, h);
    ctx.restore();
  };
}
