// Text lines sit at the same height in the real program (WebKitGTK) as in Chromium: for every
// offered family, regular and bold, the drawn glyphs' top and bottom rows in the editor's preview
// lie within 1 px of Chromium's. The same in-page measurement runs in both engines.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { chromium } from 'playwright';

import { useHost } from './lib/harness.mjs';
import { distDir, startServer } from '../e2e/serve.mjs';

const FAMILIES = [
  ["'Oswald', sans-serif", 'HIxg'], ["'Noto Sans JP', sans-serif", 'HIxg日本'],
  ["'Montserrat', sans-serif", 'HIxg'], ["'M PLUS 1p', sans-serif", 'HIxg日本'],
  ["'Playfair Display', serif", 'HIxg'], ["'Shippori Mincho', serif", 'HIxg日本'],
  ["'Noto Serif JP', serif", 'HIxg日本'],
];
const CASES = FAMILIES.flatMap(([fontFamily, text]) => [false, true].map((isBold) => ({ fontFamily, text, isBold })));

// In the page: draws each case alone, white on black at 100 px, through the editor's own
// composition, and returns the first and last pixel rows holding ink (any channel above 96).
async function glyphRows(cases) {
  const z = window.zanfora;
  await z.started;
  const out = [];
  for (const c of cases) {
    const layer = {
      id: 1, text: c.text, fontFamily: c.fontFamily, fontSize: 100, textColor: '#ffffff',
      isBold: c.isBold, isItalic: false, isUnderline: false, posX: 0, posY: 0, visible: true,
    };
    await document.fonts.load(`${c.isBold ? 'bold ' : ''}100px ${c.fontFamily}`, c.text);
    for (const id of ['bgColor', 'bgColorText']) document.getElementById(id).value = '#000000';
    Object.assign(z.state, { layers: [layer], shapes: [], activeLayerType: 'text', activeLayerId: 1 });
    z.drawThumbnail();
    const canvas = document.getElementById('thumbnailCanvas');
    const { data, width, height } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let top = -1;
    let bottom = -1;
    for (let y = 0; y < height; y++) {
      let ink = false;
      for (let i = y * width * 4, end = i + width * 4; i < end && !ink; i += 4) ink = data[i] > 96 || data[i + 1] > 96 || data[i + 2] > 96;
      if (ink) { if (top < 0) top = y; bottom = y; }
    }
    out.push({ top, bottom });
  }
  return out;
}

const host = useHost(before, after);
let inChromium;

before(async () => {
  const server = await startServer(distDir(), 0);
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
    await page.waitForFunction(() => window.zanfora && window.zanfora.started);
    inChromium = await page.evaluate(glyphRows, CASES);
  } finally {
    await browser.close();
    await new Promise((ok) => server.close(ok));
  }
});

test('every family, regular and bold, has its glyphs within 1 px of Chromium, top and bottom', async () => {
  const app = await host.open();
  try {
    await app.session.executeAsync(() => window.zanfora.started);
    const inWebKit = await app.session.executeAsync(glyphRows, CASES);
    const off = CASES.map((c, i) => ({
      font: `${c.isBold ? 'bold ' : ''}${c.fontFamily}`, chromium: inChromium[i], webkit: inWebKit[i],
    })).filter((r) => r.chromium.top < 0 || Math.abs(r.chromium.top - r.webkit.top) > 1
      || Math.abs(r.chromium.bottom - r.webkit.bottom) > 1);
    assert.deepEqual(off, [], JSON.stringify(off));
  } finally {
    await app.close();
  }
});
