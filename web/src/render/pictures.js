// The decoded pictures of image layers and their drawing. Decoded pictures are resources like the
// fonts: made once per distinct picture and kept for the page's life; every draw still draws every
// image layer. A layer whose picture is not decoded (not in the store, or not readable) draws a
// placeholder box of its size, so a missing picture is seen, never a blank.
import { imageBox, imageTurn } from '../model/images.js';

// hash -> {source: ImageBitmap | HTMLImageElement, width, height}
const decoded = new Map();
// hash -> ImageBitmap at the size it was last drawn in the preview, with that size.
const previews = new Map();
let onPreviewReady = null;
let onMissing = null;

// `fn(hash)` hears every picture a draw needed and did not have.
export function watchMissingPictures(fn) {
  onMissing = fn;
}

export function setPicture(hash, picture) {
  decoded.set(hash, picture);
  previews.delete(hash);
}

export const hasPicture = (hash) => decoded.has(hash);
export const pictureOf = (hash) => decoded.get(hash) ?? null;

// `fn()` is called when a preview-sized copy becomes ready, to compose again.
export function watchPreviews(fn) {
  onPreviewReady = fn;
}

// A frame's callbacks run before it is painted; a task queued from one runs after.
function afterNextPaint(fn) {
  if (typeof requestAnimationFrame === 'function') requestAnimationFrame(() => setTimeout(fn, 0));
  else setTimeout(fn, 0);
}

// Scaling a 12-megapixel photo down at every draw costs the 2D canvas tens of milliseconds; the
// preview draws a copy made once at its drawn size instead, the export the original (`exact`).
// Copies are made only of bitmaps well over twice the drawn size, where the saving is real.
function previewSource(hash, picture, w, h) {
  const dw = Math.max(1, Math.round(w));
  const dh = Math.max(1, Math.round(h));
  if (!(picture.source instanceof ImageBitmap) || picture.width * picture.height < 4 * dw * dh) return picture.source;
  const copy = previews.get(hash);
  if (copy && copy.width === dw && copy.height === dh && copy.bitmap) return copy.bitmap;
  if (!copy || copy.width !== dw || copy.height !== dh) {
    const entry = { width: dw, height: dh, bitmap: null };
    previews.set(hash, entry);
    // WebKitGTK scales inside the createImageBitmap call, on the page's own thread (about 100 ms
    // for 24 megapixels): the copy is made after this draw, which takes the original meanwhile,
    // so a new picture's first composition is not held up by it: after the next frame is painted.
    afterNextPaint(() => {
      if (previews.get(hash) !== entry) return;
      createImageBitmap(picture.source, { resizeWidth: dw, resizeHeight: dh, resizeQuality: 'high' }).then((bitmap) => {
        if (previews.get(hash) !== entry) {
          bitmap.close();
          return;
        }
        entry.bitmap = bitmap;
        if (onPreviewReady) onPreviewReady();
      }, () => {});
    });
  }
  return picture.source;
}

function drawPlaceholder(ctx, box) {
  ctx.save();
  ctx.globalAlpha = 1;
  ctx.fillStyle = 'rgba(148, 163, 184, 0.35)';
  ctx.fillRect(box.x, box.y, box.w, box.h);
  ctx.strokeStyle = '#94a3b8';
  ctx.lineWidth = Math.max(2, Math.min(box.w, box.h) / 100);
  ctx.setLineDash([8, 6]);
  ctx.strokeRect(box.x, box.y, box.w, box.h);
  ctx.setLineDash([]);
  ctx.beginPath();
  ctx.moveTo(box.x, box.y);
  ctx.lineTo(box.x + box.w, box.y + box.h);
  ctx.moveTo(box.x + box.w, box.y);
  ctx.lineTo(box.x, box.y + box.h);
  ctx.stroke();
  ctx.restore();
}

// One image layer onto `ctx` (canvas pixels, y down), with its opacity, mirror flag and turn.
export function drawImageLayer(ctx, shape, width, height, { exact = false } = {}) {
  const box = imageBox(shape, width, height);
  if (!(box.w > 0 && box.h > 0)) return;
  const picture = shape.image ? pictureOf(shape.image) : null;
  if (!picture) {
    if (shape.image && onMissing) onMissing(shape.image);
    drawPlaceholder(ctx, box);
    return;
  }
  const source = exact ? picture.source : previewSource(shape.image, picture, box.w, box.h);
  ctx.save();
  ctx.globalAlpha = Math.min(100, Math.max(0, shape.opacity ?? 100)) / 100;
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = 'high';
  const turn = imageTurn(shape);
  if (turn !== 0) {
    // About the picture's centre; the canvas turns clockwise for a positive angle, y being down.
    ctx.translate(box.x + box.w / 2, box.y + box.h / 2);
    ctx.rotate(-turn);
    if (shape.flipX) ctx.scale(-1, 1);
    ctx.drawImage(source, -box.w / 2, -box.h / 2, box.w, box.h);
  } else if (shape.flipX) {
    ctx.translate(box.x + box.w, box.y);
    ctx.scale(-1, 1);
    ctx.drawImage(source, 0, 0, box.w, box.h);
  } else {
    ctx.drawImage(source, box.x, box.y, box.w, box.h);
  }
  ctx.restore();
}
