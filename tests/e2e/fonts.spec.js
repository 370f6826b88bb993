// The seven families a text layer can choose are really drawn in their own faces.
import { test, expect } from './helpers.js';
import { inkOf, inkDistance } from './glyphs.js';

const SAMPLE = 'Zanfora Thumbnail 2024 QWxyg';
const FACES = [
  ["'Oswald', sans-serif", 'normal', 500], ["'Oswald', sans-serif", 'normal', 700],
  ["'Noto Sans JP', sans-serif", 'normal', 300], ["'Noto Sans JP', sans-serif", 'normal', 400],
  ["'Noto Sans JP', sans-serif", 'normal', 700],
  ["'Montserrat', sans-serif", 'normal', 400], ["'Montserrat', sans-serif", 'normal', 700],
  ["'M PLUS 1p', sans-serif", 'normal', 400], ["'M PLUS 1p', sans-serif", 'normal', 700],
  ["'Playfair Display', serif", 'italic', 400], ["'Playfair Display', serif", 'normal', 700],
  ["'Shippori Mincho', serif", 'normal', 500], ["'Shippori Mincho', serif", 'normal', 700],
  ["'Noto Serif JP', serif", 'normal', 400], ["'Noto Serif JP', serif", 'normal', 700],
];

const font = (family, style, weight) => `${style} ${weight} 48px ${family}`;
const generic = (family) => family.split(',').pop().trim();

// Loads the face for the sample (and a Japanese line for the Japanese families)
// and measures the sample on a canvas, as the compositor draws it.
async function measure(page, cssFont) {
  return page.evaluate(async ([f, sample]) => {
    const faces = await document.fonts.load(f, `${sample} 日本語のテキスト`);
    const ctx = document.createElement('canvas').getContext('2d');
    ctx.font = f;
    return { width: ctx.measureText(sample).width, loaded: faces.length, ready: document.fonts.check(f, sample),
      allLoaded: faces.every((face) => face.status === 'loaded') };
  }, [cssFont, SAMPLE]);
}

test.beforeEach(async ({ page }) => {
  await page.goto('index.html');
});

test('each declared face loads and draws other glyphs than the fallback', async ({ page }) => {
  const widths = {};
  for (const [family, style, weight] of FACES) {
    const own = await measure(page, font(family, style, weight));
    const name = `${family} ${style} ${weight}`;
    expect(own.loaded, name).toBeGreaterThan(0);
    expect(own.allLoaded, name).toBe(true);
    expect(own.ready, name).toBe(true);
    // A face that silently fell back would draw exactly the fallback's glyphs, whatever the machine's
    // fallback is; widths alone can agree by chance.
    const ownInk = await inkOf(page, font(family, style, weight), SAMPLE);
    const fallbackInk = await inkOf(page, font(generic(family), style, weight), SAMPLE);
    expect(inkDistance(ownInk, fallbackInk), name).toBeGreaterThan(0.2);
    widths[name] = own.width;
  }
  // The variable families apply the weight axis: their weights are distinct faces.
  expect(widths["'Oswald', sans-serif normal 500"]).not.toBeCloseTo(widths["'Oswald', sans-serif normal 700"], 0);
  expect(widths["'Montserrat', sans-serif normal 400"]).not.toBeCloseTo(widths["'Montserrat', sans-serif normal 700"], 0);
});

test('font matching picks the declared faces for undeclared requests', async ({ page }) => {
  const pairs = [
    // Upright Playfair Display has only its 700 face, bold or not.
    [font("'Playfair Display', serif", 'normal', 400), font("'Playfair Display', serif", 'normal', 700)],
    // Regular Oswald and Shippori Mincho text takes their 500 faces.
    [font("'Oswald', sans-serif", 'normal', 400), font("'Oswald', sans-serif", 'normal', 500)],
    [font("'Shippori Mincho', serif", 'normal', 400), font("'Shippori Mincho', serif", 'normal', 500)],
  ];
  for (const [asked, declared] of pairs) {
    expect((await measure(page, asked)).width, asked).toBeCloseTo((await measure(page, declared)).width, 3);
    expect(inkDistance(await inkOf(page, asked, SAMPLE), await inkOf(page, declared, SAMPLE)), asked).toBeLessThan(0.01);
  }
});

test('a Japanese line loads a few slices of a face, never the whole face', async ({ page }) => {
  const counts = await page.evaluate(async () => {
    const used = await document.fonts.load("normal 400 48px 'Noto Sans JP', sans-serif", 'サムネイルを作る');
    const declared = [...document.fonts].filter((f) => f.family.replace(/["']/g, '') === 'Noto Sans JP' && f.weight === '400');
    return { used: used.length, declared: declared.length, loaded: declared.filter((f) => f.status === 'loaded').length };
  });
  expect(counts.declared).toBe(124);
  expect(counts.used).toBeGreaterThan(1);
  expect(counts.loaded).toBeGreaterThanOrEqual(counts.used);
  expect(counts.loaded).toBeLessThan(20);
});
