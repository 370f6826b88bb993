// Proof of a face by its drawn glyphs rather than by its advance widths: two faces can share a width
// by chance (or nearly, as Montserrat and DejaVu Sans do), but a face that silently falls back draws
// exactly the glyphs of its fallback. All of this runs inside the page.

// Draws `text` in `font` on a canvas of its own, centred on a whole pixel as the preview centres a
// line, and returns its ink (0..255 per pixel, the alpha of the drawing) cut to the ink's bounding
// box, so that two drawings are compared glyph against glyph wherever each one's ink starts.
export async function inkOf(page, font, text) {
  return page.evaluate(([f, t]) => {
    const canvas = document.createElement('canvas');
    canvas.width = 1600;
    canvas.height = 240;
    const ctx = canvas.getContext('2d');
    ctx.font = f;
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    ctx.fillStyle = '#000';
    ctx.fillText(t, 800, 120);
    const { data } = ctx.getImageData(0, 0, canvas.width, canvas.height);
    const alpha = (x, y) => data[(y * canvas.width + x) * 4 + 3];
    let minX = Infinity; let minY = Infinity; let maxX = -1; let maxY = -1;
    for (let y = 0; y < canvas.height; y += 1) {
      for (let x = 0; x < canvas.width; x += 1) {
        if (alpha(x, y)) {
          if (x < minX) minX = x;
          if (x > maxX) maxX = x;
          if (y < minY) minY = y;
          if (y > maxY) maxY = y;
        }
      }
    }
    if (maxX < 0) return { width: 0, height: 0, ink: [] };
    const width = maxX - minX + 1;
    const height = maxY - minY + 1;
    const ink = [];
    for (let y = minY; y <= maxY; y += 1) for (let x = minX; x <= maxX; x += 1) ink.push(alpha(x, y));
    return { width, height, ink };
  }, [font, text]);
}

// The ink of the preview: how far each pixel has gone from the background `bg` towards the text
// colour `fg` (both [r, g, b]), on the channel where they differ most, cut to the ink's bounding box.
export async function previewInk(page, bg, fg) {
  return page.evaluate(([under, over]) => {
    const canvas = window.zanfora.el.thumbnailCanvas;
    const { width, height } = canvas;
    const { data } = canvas.getContext('2d').getImageData(0, 0, width, height);
    const spread = under.map((c, i) => over[i] - c);
    const channel = spread.reduce((best, d, i) => (Math.abs(d) > Math.abs(spread[best]) ? i : best), 0);
    const inkAt = (x, y) => {
      const v = (data[(y * width + x) * 4 + channel] - under[channel]) / spread[channel];
      return Math.round(255 * Math.min(1, Math.max(0, v)));
    };
    let minX = Infinity; let minY = Infinity; let maxX = -1; let maxY = -1;
    for (let y = 0; y < height; y += 1) {
      for (let x = 0; x < width; x += 1) {
        if (inkAt(x, y)) {
          if (x < minX) minX = x;
          if (x > maxX) maxX = x;
          if (y < minY) minY = y;
          if (y > maxY) maxY = y;
        }
      }
    }
    if (maxX < 0) return { width: 0, height: 0, ink: [] };
    const ink = [];
    for (let y = minY; y <= maxY; y += 1) for (let x = minX; x <= maxX; x += 1) ink.push(inkAt(x, y));
    return { width: maxX - minX + 1, height: maxY - minY + 1, ink };
  }, [bg, fg]);
}

// How far apart two inks are: 0 for the same drawing, 1 for drawings that share no ink. Both are laid
// on each other at their top-left corners; the share is the ink that differs over all the ink there is.
export function inkDistance(a, b) {
  const width = Math.max(a.width, b.width);
  const height = Math.max(a.height, b.height);
  const at = (m, x, y) => (x < m.width && y < m.height ? m.ink[y * m.width + x] : 0);
  let differ = 0;
  let total = 0;
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      const p = at(a, x, y);
      const q = at(b, x, y);
      differ += Math.abs(p - q);
      total += Math.max(p, q);
    }
  }
  return total ? differ / total : 0;
}
