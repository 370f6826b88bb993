// Drawing of a styled text layer: plate, shadow, outline, then the letters, each behind the next.
// The letters and their underlines are drawn exactly as an unstyled layer's, last, so a style never
// thins them.
import { grownBox } from '../model/textstyle.js';

// The line's alphabetic baseline where the layout knows it, else the engine's 'middle' at its centre.
function placeLine(ctx, line) {
  ctx.textBaseline = line.baseline === null ? 'middle' : 'alphabetic';
  return line.baseline === null ? line.y : line.baseline;
}

// The letters and underlines, as an unstyled layer draws them.
export function fillLines(ctx, layer, layout, widths, colour) {
  ctx.fillStyle = colour;
  layout.lines.forEach((line, i) => {
    ctx.fillText(line.text, layout.baseX, placeLine(ctx, line));
    if (layer.isUnderline) {
      const y = line.y + layout.underlineOffset;
      ctx.beginPath();
      ctx.strokeStyle = colour;
      ctx.lineWidth = layout.underlineWidth;
      ctx.moveTo(layout.baseX - widths[i] / 2, y);
      ctx.lineTo(layout.baseX + widths[i] / 2, y);
      ctx.stroke();
    }
  });
}

// The outline lies outside the letters: each line (and its underline's box) is stroked at twice
// the width with round joins, and the letters drawn over it cover the inner half. Round joins keep
// sharp corners from growing miter spikes.
function strokeLines(ctx, layer, layout, widths, outline, colour) {
  ctx.strokeStyle = colour;
  ctx.lineWidth = 2 * outline.width;
  ctx.lineJoin = 'round';
  layout.lines.forEach((line, i) => {
    ctx.strokeText(line.text, layout.baseX, placeLine(ctx, line));
    if (layer.isUnderline) {
      const y = line.y + layout.underlineOffset;
      ctx.strokeRect(layout.baseX - widths[i] / 2, y - layout.underlineWidth / 2, widths[i], layout.underlineWidth);
    }
  });
}

// Outline and letters in one colour or each in its own.
function paintText(ctx, layer, layout, widths, outline, strokeColour, fillColour) {
  if (outline) strokeLines(ctx, layer, layout, widths, outline, strokeColour);
  fillLines(ctx, layer, layout, widths, fillColour);
}

function rgba(hex, opacity) {
  const n = parseInt(hex.slice(1), 16);
  return `rgba(${(n >> 16) & 255}, ${(n >> 8) & 255}, ${n & 255}, ${opacity})`;
}

// The shadow is that of the whole styled text (outline and letters together), cast once: drawn per
// stroke and fill, the overlaps of a translucent shadow would be darker. The text's shape is drawn
// opaque into a scratch canvas; that canvas is drawn far to the left of the preview with its shadow
// offset back, so only the shadow lands.
function castShadow(ctx, layer, layout, widths, box, style) {
  const { shadow, outline } = style;
  const m = ctx.getTransform();
  const scale = m.a;
  // Glyphs reach beyond their advance box (italics, accents) by up to about a font size.
  const reach = Math.abs(layer.fontSize) + (outline ? outline.width : 0);
  const area = grownBox(box, reach);
  // Only the part that can cast onto the canvas is drawn.
  const spread = 2 * shadow.blur;
  const left = Math.max(area.minX, -shadow.x - spread);
  const top = Math.max(area.minY, -shadow.y - spread);
  const right = Math.min(area.maxX, ctx.canvas.width / scale - shadow.x + spread);
  const bottom = Math.min(area.maxY, ctx.canvas.height / scale - shadow.y + spread);
  const w = Math.ceil((right - left) * scale);
  const h = Math.ceil((bottom - top) * scale);
  if (w <= 0 || h <= 0) return;
  const scratch = ctx.canvas.ownerDocument.createElement('canvas');
  scratch.width = w;
  scratch.height = h;
  const s = scratch.getContext('2d');
  s.setTransform(scale, 0, 0, scale, -left * scale, -top * scale);
  s.font = ctx.font;
  s.textAlign = 'center';
  paintText(s, layer, layout, widths, outline, '#000000', '#000000');

  const far = ctx.canvas.width + w;
  ctx.save();
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.shadowColor = rgba(shadow.color, shadow.opacity);
  ctx.shadowBlur = shadow.blur * scale;
  ctx.shadowOffsetX = shadow.x * scale + far;
  ctx.shadowOffsetY = shadow.y * scale;
  ctx.drawImage(scratch, left * scale - far, top * scale);
  ctx.restore();
}

// Draws plate, shadow, outline and letters of a layer whose line widths are measured; `box` is the
// letters' box (the widest line by the height of all lines).
export function drawStyledText(ctx, layer, layout, widths, box, style) {
  if (style.plate) {
    const { color, opacity, padding } = style.plate;
    ctx.save();
    ctx.globalAlpha = opacity;
    ctx.fillStyle = color;
    ctx.fillRect(box.minX - padding, box.minY - padding,
      box.maxX - box.minX + 2 * padding, box.maxY - box.minY + 2 * padding);
    ctx.restore();
  }
  if (style.shadow) castShadow(ctx, layer, layout, widths, box, style);
  paintText(ctx, layer, layout, widths, style.outline, style.outline ? style.outline.color : null, layer.textColor);
}
