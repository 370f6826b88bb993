// Layout and drawing of text layers on the preview's 2D context. The layout is pure so that the
// figures (slots, underline, bounds) can be checked without a canvas.

// "italic bold 80px 'Oswald', sans-serif": the order the canvas font shorthand expects.
export function fontString(layer) {
  return `${layer.isItalic ? 'italic ' : ''}${layer.isBold ? 'bold ' : ''}${layer.fontSize}px ${layer.fontFamily}`;
}

// Every line, empty ones included, has a slot 1.3 x size high; the block of slots is centred on the
// anchor. `width` and `height` are the canvas size.
export function layoutText(layer, width, height) {
  const lines = String(layer.text).split('\n');
  const lineHeight = 1.3 * layer.fontSize;
  const totalHeight = lineHeight * lines.length;
  const baseX = width / 2 + layer.posX;
  const baseY = height / 2 - layer.posY;
  const top = baseY - totalHeight / 2;
  return {
    baseX, baseY, lineHeight, totalHeight,
    lines: lines.map((text, i) => ({ text, y: top + i * lineHeight + lineHeight / 2 })),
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
export function drawTextLayer(ctx, layer, width, height, { onFont, guide } = {}) {
  ctx.save();
  const font = fontString(layer);
  ctx.font = font;
  ctx.fillStyle = layer.textColor;
  ctx.textAlign = 'center';
  ctx.textBaseline = 'middle';
  if (onFont) onFont(font, layer.text);
  const layout = layoutText(layer, width, height);
  let maxLineWidth = 0;
  for (const line of layout.lines) {
    ctx.fillText(line.text, layout.baseX, line.y);
    const lineWidth = ctx.measureText(line.text).width;
    if (lineWidth > maxLineWidth) maxLineWidth = lineWidth;
    if (layer.isUnderline) {
      const y = line.y + layout.underlineOffset;
      ctx.beginPath();
      ctx.strokeStyle = layer.textColor;
      ctx.lineWidth = layout.underlineWidth;
      ctx.moveTo(layout.baseX - lineWidth / 2, y);
      ctx.lineTo(layout.baseX + lineWidth / 2, y);
      ctx.stroke();
    }
  }
  layer.bounds = boundsOf(layout, maxLineWidth);
  if (guide) guide(textGuideBox(layer.bounds), layer.textColor);
  ctx.restore();
}
