// Layout and drawing of text layers on the preview's 2D context. The layout is pure so that the
// figures (slots, underline, bounds) can be checked without a canvas.
import { TYPO_METRICS } from './font_metrics.js';
import { textStyleOf, styledBounds } from '../model/textstyle.js';
import { drawStyledText, fillLines } from './textstyle.js';

// The most characters of one layer's text that are laid out and drawn. Longer texts stay whole in
// the layer (the record and the card keep them); only their first part reaches the preview, which
// keeps every draw, and start-up with such a text, as quick as with a text of this length.
export const LAYOUT_LIMIT = 10000;

// "italic bold 80px 'Oswald', sans-serif": the order the canvas font shorthand expects.
export function fontString(layer) {
  return `${layer.isItalic ? 'italic ' : ''}${layer.isBold ? 'bold ' : ''}${layer.fontSize}px ${layer.fontFamily}`;
}

// The part of a layer's text that is laid out: all of it up to LAYOUT_LIMIT characters, else the
// first LAYOUT_LIMIT, never ending inside a surrogate pair.
export function laidOutText(layer) {
  const text = String(layer.text);
  if (text.length <= LAYOUT_LIMIT) return text;
  const code = text.charCodeAt(LAYOUT_LIMIT - 1);
  return text.slice(0, code >= 0xd800 && code <= 0xdbff ? LAYOUT_LIMIT - 1 : LAYOUT_LIMIT);
}

// "'Noto Sans JP', sans-serif" -> "Noto Sans JP": the family a layer's letters are drawn in.
export function primaryFamily(fontFamily) {
  return String(fontFamily).split(',')[0].trim().replace(/^(['"])(.*)\1$/, '$2');
}

// How far below a line's centre its alphabetic baseline lies, in pixels, or null for a family the
// page has no metrics of. This is the reference engine's 'middle' baseline: the font's typographic
// ascender and descender scaled so that together they are one font size (ascender rounded to 1/64
// px), the centre halfway between them. Placing every line by its alphabetic baseline at this
// distance puts the letters at the same height in every engine, whatever line metrics it reads.
export function middleToBaseline(fontFamily, fontSize) {
  if (!Object.hasOwn(TYPO_METRICS, primaryFamily(fontFamily))) return null;
  const [ascender, descender] = TYPO_METRICS[primaryFamily(fontFamily)];
  const size = Number(fontSize);
  if (!Number.isFinite(size)) return null;
  const em = Math.round(size * 64) / 64;
  const ascent = Math.round((ascender * size * 64) / (ascender + descender)) / 64;
  return (ascent - (em - ascent)) / 2;
}

// Every line, empty ones included, has a slot 1.3 x size high; the block of slots is centred on the
// anchor. `width` and `height` are the canvas size. Each line's `baseline` is where its alphabetic
// baseline goes, or null where the engine's own 'middle' baseline has to place it at `y`.
export function layoutText(layer, width, height) {
  const lines = laidOutText(layer).split('\n');
  const lineHeight = 1.3 * layer.fontSize;
  const totalHeight = lineHeight * lines.length;
  const baseX = width / 2 + layer.posX;
  const baseY = height / 2 - layer.posY;
  const top = baseY - totalHeight / 2;
  const shift = middleToBaseline(layer.fontFamily, layer.fontSize);
  return {
    baseX, baseY, lineHeight, totalHeight,
    lines: lines.map((text, i) => {
      const y = top + i * lineHeight + lineHeight / 2;
      return { text, y, baseline: shift === null ? null : y + shift };
    }),
    underlineWidth: Math.max(1.5, 0.04 * layer.fontSize),
    underlineOffset: 0.4 * layer.fontSize,
  };
}

// The widest line by the height of all slots, in top-left, y-down canvas pixels.
export function boundsOf(layout, maxLineWidth) {
  return {
    minX: layout.baseX - maxLineWidth / 2,
    maxX: layout.baseX + maxLineWidth / 2,
    minY: layout.baseY - layout.totalHeight / 2,
    maxY: layout.baseY + layout.totalHeight / 2,
  };
}

// The guide around a dragged text layer: its box grown by 10 px left and right, 5 px up and down.
export function textGuideBox(bounds) {
  return {
    x: bounds.minX - 10,
    y: bounds.minY - 5,
    w: bounds.maxX - bounds.minX + 20,
    h: bounds.maxY - bounds.minY + 10,
  };
}

// Draws one visible layer and stores its `bounds` on the record. `onFont(font, text)` hears which
// face the layer asked for; `drawGuide(box, color)` is called when this layer is being dragged.
// A layer without styles takes the plain path: its letters and underlines, nothing else.
export function drawTextLayer(ctx, layer, width, height, { onFont, guide } = {}) {
  ctx.save();
  const font = fontString(layer);
  ctx.font = font;
  ctx.textAlign = 'center';
  const layout = layoutText(layer, width, height);
  if (onFont) onFont(font, laidOutText(layer));
  const widths = layout.lines.map((line) => ctx.measureText(line.text).width);
  const box = boundsOf(layout, widths.reduce((widest, w) => (w > widest ? w : widest), 0));
  const style = textStyleOf(layer);
  if (style) drawStyledText(ctx, layer, layout, widths, box, style);
  else fillLines(ctx, layer, layout, widths, layer.textColor);
  layer.bounds = styledBounds(box, style);
  if (guide) guide(textGuideBox(layer.bounds), layer.textColor);
  ctx.restore();
}
