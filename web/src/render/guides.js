// What the preview shows only during a drag: the grid of snapping lines and the precision guide.

// Dashed lines at every inner division; the canvas edges get none, so one division draws nothing.
// Divisions closer than a pixel are drawn one line per pixel column (or row): a second line in the
// same pixel would change no further pixel, and a count in the millions would otherwise take
// seconds per draw. So a draw costs at most one line per pixel column and row, whatever the count.
export function drawDragGrid(ctx, canvas) {
  const { width, height, divX, divY, stepX, stepY } = canvas;
  ctx.save();
  ctx.strokeStyle = 'rgba(148, 163, 184, 0.25)';
  ctx.lineWidth = 1;
  ctx.setLineDash([2, 3]);
  for (const x of gridLines(divX, stepX, width)) {
    ctx.beginPath();
    ctx.moveTo(x, 0);
    ctx.lineTo(x, height);
    ctx.stroke();
  }
  for (const y of gridLines(divY, stepY, height)) {
    ctx.beginPath();
    ctx.moveTo(0, y);
    ctx.lineTo(width, y);
    ctx.stroke();
  }
  ctx.restore();
}

// The positions of the inner division lines along one side of `size` pixels, at most one in each
// pixel: the first line that falls in it. With a step of a pixel or more, every line.
export function gridLines(divisions, step, size) {
  const lines = [];
  if (!(divisions > 1)) return lines;
  if (step >= 1) {
    for (let i = 1; i < divisions; i += 1) lines.push(i * step);
    return lines;
  }
  if (!(step > 0)) {
    // Infinitely many divisions: a line in every pixel.
    for (let pixel = 1; pixel < size; pixel += 1) lines.push(pixel);
    return lines;
  }
  for (let pixel = 0; pixel < size; pixel += 1) {
    const i = Math.max(1, Math.ceil(pixel / step));
    if (i >= divisions) break;
    const position = i * step;
    if (position < pixel + 1) lines.push(position);
  }
  return lines;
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
