// What the preview shows only during a drag: the grid of snapping lines and the precision guide.

// Dashed lines at every inner division; the canvas edges get none, so one division draws nothing.
export function drawDragGrid(ctx, canvas) {
  const { width, height, divX, divY, stepX, stepY } = canvas;
  ctx.save();
  ctx.strokeStyle = 'rgba(148, 163, 184, 0.25)';
  ctx.lineWidth = 1;
  ctx.setLineDash([2, 3]);
  for (let i = 1; i < divX; i += 1) {
    ctx.beginPath();
    ctx.moveTo(i * stepX, 0);
    ctx.lineTo(i * stepX, height);
    ctx.stroke();
  }
  for (let j = 1; j < divY; j += 1) {
    ctx.beginPath();
    ctx.moveTo(0, j * stepY);
    ctx.lineTo(width, j * stepY);
    ctx.stroke();
  }
  ctx.restore();
}

const CROSS = 4;

// A box with a small cross on each corner, solid, at 60 % opacity.
export function drawPrecisionGuide(ctx, x, y, w, h, color) {
  ctx.save();
  ctx.strokeStyle = color;
  ctx.lineWidth = 1;
  ctx.globalAlpha = 0.6;
  ctx.setLineDash([]);
  ctx.strokeRect(x, y, w, h);
  for (const [cx, cy] of [[x, y], [x + w, y], [x, y + h], [x + w, y + h]]) {
    ctx.beginPath();
    ctx.moveTo(cx - CROSS, cy);
    ctx.lineTo(cx + CROSS, cy);
    ctx.stroke();
    ctx.beginPath();
    ctx.moveTo(cx, cy - CROSS);
    ctx.lineTo(cx, cy + CROSS);
    ctx.stroke();
  }
  ctx.restore();
}
