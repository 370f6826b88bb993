// Whether the interface draws its Japanese texts as glyphs, read from pixels, for both engines
// (tests/e2e/interface_fonts.spec.js in Chromium, tests/app/interface_fonts.test.mjs in the program).
// A character that no font has is drawn as nothing (WebKit), as the face's empty box (Chromium) or as
// a box with the code point in it (GTK): a drawn text is cut into lines and the lines into separate
// marks, and a mark counts as a glyph only when it is not such a frame. Every place is also read with
// `MISSING` in it, which must count no glyph there, so a reading of glyphs cannot come from the place
// itself (a border, an arrow, a caret).
import { inflateSync } from 'node:zlib';

// Unassigned code points: no font has them.
export const MISSING = '\u2FE0\u2FE1\u2FE2\u2FE3\u2FE4\u2FE5\u2FE6\u2FE7\u2FE8\u2FE9';

// The interface's texts whose characters are Japanese, as the page and the program hold them.
export const TEXTS = {
  presetPlaceholder: '-- プリセットを選択 --',
  sizePlaceholder: '-- サイズを選択 --',
  resetQuestion: 'プロジェクトを初期化しますか？保存されたデータは完全に消去されます。',
  presetQuestion: 'プリセットを適用しますか？現在の編集内容は上書きされます。',
  // A text layer of the preset "Premium Product" (the tenth).
  layerText: '洗練された大人のためのデザイン',
};
export const PREMIUM_PRODUCT = '9';

const JAPANESE = /[\p{Script=Hiragana}\p{Script=Katakana}\p{Script=Han}]/gu;

// Glyphs the text must show at least: most of its kana and kanji (two glyphs that touch are one mark).
export const enoughGlyphs = (text) => Math.ceil(0.6 * (text.match(JAPANESE) ?? []).length);

// Smaller marks (dashes, dots, the long-vowel bar) say nothing either way.
const MIN_HEIGHT = 5;
const MIN_WIDTH = 3;
const FRAME_SIDE = 0.8;

function runs(flags) {
  const found = [];
  let start = -1;
  flags.forEach((on, i) => {
    if (on && start < 0) start = i;
    if (!on && start >= 0) { found.push([start, i]); start = -1; }
  });
  if (start >= 0) found.push([start, flags.length]);
  return found;
}

// `image`: {rgb(x, y) -> [r, g, b]}; `box`: [x0, y0, x1, y1] (x1, y1 excluded).
// Returns {glyphs, frames}: the marks that are glyphs, and those that are frames.
export function readGlyphs(image, [x0, y0, x1, y1]) {
  const width = x1 - x0;
  const height = y1 - y0;
  const pixels = [];
  const counts = new Map();
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const rgb = image.rgb(x0 + x, y0 + y);
      pixels.push(rgb);
      const key = rgb.join();
      counts.set(key, (counts.get(key) ?? 0) + 1);
    }
  }
  // The background is the commonest colour; ink is what stands out from it by a quarter of the most.
  const bg = [...counts.entries()].reduce((a, b) => (b[1] > a[1] ? b : a))[0].split(',').map(Number);
  const away = pixels.map((p) => Math.max(...p.map((c, i) => Math.abs(c - bg[i]))));
  const threshold = Math.max(24, Math.max(...away) / 4);
  const ink = (x, y) => away[y * width + x] >= threshold;

  let glyphs = 0;
  let frames = 0;
  const rows = Array.from({ length: height }, (_, y) => Array.from({ length: width }, (_, x) => ink(x, y)).some(Boolean));
  for (const [top, bottom] of runs(rows)) {
    const columns = Array.from({ length: width }, (_, x) => {
      for (let y = top; y < bottom; y++) if (ink(x, y)) return true;
      return false;
    });
    for (const [left, right] of runs(columns)) {
      const inkRows = [];
      for (let y = top; y < bottom; y++) {
        for (let x = left; x < right; x++) if (ink(x, y)) { inkRows.push(y); break; }
      }
      const [t, b] = [inkRows[0], inkRows[inkRows.length - 1] + 1];
      const [w, h] = [right - left, b - t];
      if (w < MIN_WIDTH || h < MIN_HEIGHT) continue;
      const column = (x) => { let n = 0; for (let y = t; y < b; y++) n += ink(x, y); return n; };
      const row = (y) => { let n = 0; for (let x = left; x < right; x++) n += ink(x, y); return n; };
      // A side drawn between two pixel columns (or rows) shows in both, fainter.
      const framed = Math.max(column(left), column(left + 1)) >= FRAME_SIDE * h &&
        Math.max(column(right - 1), column(right - 2)) >= FRAME_SIDE * h &&
        Math.max(row(t), row(t + 1)) >= FRAME_SIDE * w && Math.max(row(b - 1), row(b - 2)) >= FRAME_SIDE * w;
      if (framed) frames++;
      else glyphs++;
    }
  }
  return { glyphs, frames };
}

// A PNG (8-bit RGB or RGBA, not interlaced, as a screenshot is) -> {width, height, rgb(x, y)}.
export function decodePng(png) {
  let at = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      [width, height] = [body.readUInt32BE(0), body.readUInt32BE(4)];
      if (body[8] !== 8 || ![2, 6].includes(body[9]) || body[12] !== 0) throw new Error('not an 8-bit RGB(A) PNG');
      channels = body[9] === 6 ? 4 : 3;
    }
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let i = 0; i < stride; i++) {
      const x = raw[y * (stride + 1) + 1 + i];
      const a = i >= channels ? out[y * stride + i - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + i] : 0;
      const c = y > 0 && i >= channels ? out[(y - 1) * stride + i - channels] : 0;
      const p = a + b - c;
      const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a
        : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
      const predicted = [0, a, b, (a + b) >> 1, paeth][filter];
      out[y * stride + i] = (x + predicted) & 255;
    }
  }
  return { width, height, rgb: (x, y) => [...out.subarray((y * width + x) * channels, (y * width + x) * channels + 3)] };
}
