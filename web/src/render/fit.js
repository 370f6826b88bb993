// Whether the web view can hold the preview canvas at its size. A canvas whose surface cannot be
// allocated does not fail loudly: it draws nothing and reads back empty. So the size is tried, and
// only where the trial fails is the picture drawn smaller (half the sides, again and again), with
// every layer in the same place relative to the canvas.

let known = { width: -1, height: -1, scale: 1 };

// The drawn size of a width x height canvas at `scale`.
export function drawnSize(width, height, scale) {
  return { width: Math.max(1, Math.floor(width * scale)), height: Math.max(1, Math.floor(height * scale)) };
}

// A pixel filled at the far corner reads back filled only from a surface that is really there.
function holds(canvas, ctx, width, height) {
  try {
    canvas.width = width;
    canvas.height = height;
    ctx.fillStyle = '#000';
    ctx.fillRect(width - 1, height - 1, 1, 1);
    return ctx.getImageData(width - 1, height - 1, 1, 1).data[3] === 255;
  } catch {
    return false;
  }
}

// The factor (1, 1/2, 1/4 ...) at which the canvas is drawn. Tried once per size: a size that held
// once holds again, and the trial costs a read-back. Leaves the canvas sized for some trial.
export function canvasScale(canvas, ctx, width, height) {
  if (width === known.width && height === known.height) return known.scale;
  let scale = 1;
  for (;;) {
    const size = drawnSize(width, height, scale);
    if (holds(canvas, ctx, size.width, size.height) || (size.width === 1 && size.height === 1)) break;
    scale /= 2;
  }
  known = { width, height, scale };
  return scale;
}
