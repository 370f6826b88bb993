// The graphic layers drawn straight onto the preview with 2D paths, for a web view that cannot give
// WebGL (or cannot hold the size in its GL surface). Same outlines, opacity, stacking and passes as
// the meshes; list order within a pass is depth order, since depth grows with the list position.
import { outlineOf, fillsOf, OPACITY } from './outlines.js';

function tracePolygon(ctx, points) {
  ctx.moveTo(points[0][0], points[0][1]);
  for (let i = 1; i < points.length; i += 1) ctx.lineTo(points[i][0], points[i][1]);
  ctx.closePath();
}

function fillShape(ctx, shape, outline) {
  ctx.save();
  ctx.translate(shape.posX, shape.posY);
  if (outline.rotation) ctx.rotate(outline.rotation);
  ctx.fillStyle = shape.color;
  for (const fill of fillsOf(outline)) {
    ctx.beginPath();
    for (const polygon of fill.polygons) tracePolygon(ctx, polygon);
    ctx.fill(fill.rule);
  }
  ctx.restore();
}

// One pass: the visible layers whose front flag equals `front`, in list order.
export function drawPass2d(ctx, shapes, width, height, front) {
  ctx.save();
  // Scene frame: origin at the canvas centre, y up, one unit per canvas pixel (on top of the
  // preview's own scale where it is drawn smaller).
  ctx.transform(1, 0, 0, -1, width / 2, height / 2);
  ctx.globalAlpha = OPACITY;
  for (const shape of shapes) {
    if (!shape.visible || Boolean(shape.isFront) !== front) continue;
    const outline = outlineOf(shape);
    if (outline) fillShape(ctx, shape, outline);
  }
  ctx.restore();
}
