// The layer over the preview that is never part of the picture: the selection frame with its
// handles, and the smart guides of a move. Drawn on its own canvas from a plain description, in CSS
// pixels of that canvas (`view.dpr` device pixels each), the picture's canvas pixels mapped through
// `view.origin` and `view.scale` (CSS pixels per canvas pixel).

export const FRAME_COLOUR = '#38bdf8';
export const GUIDE_COLOUR = '#f472b6';
// The drawn handle is smaller than the square it answers in (model/handles.js HANDLE_HIT).
const HANDLE_SIDE = 10;
const TURN_RADIUS = 6;

// `scene`: {canvas: {width, height}, corners: [{x, y}] | null, handles: [{action, x, y, from?}],
// guides: {x: number | null, y: number | null}}, all in canvas pixels.
export function drawOverlay(ctx, view, scene) {
  const { dpr, origin, scale, clip } = view;
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.clearRect(0, 0, ctx.canvas.width, ctx.canvas.height);
  ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
  ctx.save();
  ctx.beginPath();
  ctx.rect(clip.x, clip.y, clip.w, clip.h);
  ctx.clip();
  const at = (p) => [origin.x + p.x * scale, origin.y + p.y * scale];
  // Half-pixel positions keep one-pixel lines sharp.
  const sharp = (v) => Math.round(v) + 0.5;

  if (scene.guides) {
    ctx.strokeStyle = GUIDE_COLOUR;
    ctx.lineWidth = 1;
    const [left, top] = at({ x: 0, y: 0 });
    const [right, bottom] = at({ x: scene.canvas.width, y: scene.canvas.height });
    if (scene.guides.x !== null) {
      const x = sharp(at({ x: scene.guides.x, y: 0 })[0]);
      ctx.beginPath();
      ctx.moveTo(x, top);
      ctx.lineTo(x, bottom);
      ctx.stroke();
    }
    if (scene.guides.y !== null) {
      const y = sharp(at({ x: 0, y: scene.guides.y })[1]);
      ctx.beginPath();
      ctx.moveTo(left, y);
      ctx.lineTo(right, y);
      ctx.stroke();
    }
  }

  if (scene.corners) {
    ctx.strokeStyle = FRAME_COLOUR;
    ctx.lineWidth = 1;
    ctx.beginPath();
    scene.corners.forEach((p, i) => (i === 0 ? ctx.moveTo(...at(p)) : ctx.lineTo(...at(p))));
    ctx.closePath();
    ctx.stroke();
    for (const handle of scene.handles) {
      const [x, y] = at(handle);
      ctx.fillStyle = '#ffffff';
      ctx.beginPath();
      if (handle.action === 'turn') {
        ctx.moveTo(...at(handle.from));
        ctx.lineTo(x, y);
        ctx.stroke();
        ctx.beginPath();
        ctx.arc(x, y, TURN_RADIUS, 0, 2 * Math.PI);
      } else {
        ctx.rect(x - HANDLE_SIDE / 2, y - HANDLE_SIDE / 2, HANDLE_SIDE, HANDLE_SIDE);
      }
      ctx.fill();
      ctx.stroke();
    }
  }
  ctx.restore();
}
