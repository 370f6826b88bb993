// Start-up with a very long text in one layer, in Chromium and in the real program (WebKitGTK): the
// saved record is the page's own with the first layer's text (in the document and in its snapshot)
// replaced by `--chars` characters, one line or lines of ten; then the page starts on it.
// Prints, per engine and shape: the record's length, the time from navigation (Chromium) or program
// start (WebKitGTK) to the first composition, and after it one draw and one card rebuild.
// Usage: node bench/long_text.mjs [--chars N] [--engine chromium|webkitgtk|both] [--dist DIR] [--build DIR]
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright';
import { startServer } from '../tests/e2e/serve.mjs';
import { openProgram, startXvfb } from './lib/webkit.mjs';

const REPO = resolve(fileURLToPath(new URL('..', import.meta.url)));
const args = process.argv.slice(2);
const opt = (name, dflt) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : dflt; };
const chars = Number(opt('--chars', 2000000));
const engine = opt('--engine', 'both');
const SHAPES = ['one line', 'lines'];

const storeLong = (shape) => `(() => {
  const unit = ${JSON.stringify(shape)} === 'one line' ? 'ABCDEFGHIJ' : 'ABCDEFGHI\\n';
  const text = unit.repeat(${Math.ceil(chars / 10)});
  const record = JSON.parse(localStorage.getItem('zanforaState'));
  record.layers[0].text = text;
  record.historyStack[record.historyIndex].layers[0].text = text;
  const json = JSON.stringify(record);
  localStorage.setItem('zanforaState', json);
  return json.length;
})()`;

// After start-up: the kept text's length, one draw, one rebuild of the cards (selecting the layer)
// with the layout it forces.
const afterStart = `window.zanfora.started.then(() => {
  const z = window.zanfora;
  const t = (f) => { const a = performance.now(); f(); return Math.round(performance.now() - a); };
  const c = document.getElementById('thumbnailCanvas');
  return {
    first: Math.round(performance.getEntriesByName('zanfora:first-composition')[0].startTime),
    kept: z.state.layers[0].text.length,
    cardText: document.querySelector('.layer-text-input').value.length,
    draw: t(() => { z.drawThumbnail(); c.getContext('2d').getImageData(0, 0, 1, 1); }),
    cards: t(() => { z.setActiveLayer('text', z.state.layers[0].id); document.body.offsetHeight; }),
  };
})`;

const print = (name, shape, size, ms, r) => console.log(`${name.padEnd(9)} ${shape.padEnd(8)} record ${size} chars  start-up to first composition ${ms} ms  ` +
  `(page mark ${r.first} ms)  then draw ${r.draw} ms, cards ${r.cards} ms  text kept ${r.kept}, in the card ${r.cardText}`);

if (engine !== 'webkitgtk') {
  const server = await startServer(resolve(REPO, opt('--dist', 'dist')), 0);
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
  try {
    for (const shape of SHAPES) {
      const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
      const page = await context.newPage();
      await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
      await page.evaluate(() => window.zanfora.started);
      const size = await page.evaluate(storeLong(shape));
      const t0 = Date.now();
      await page.reload({ timeout: 600000 });
      await page.waitForFunction(() => window.zanfora && window.zanfora.state.layers.some((l) => l.bounds), null, { timeout: 600000 });
      const ms = Date.now() - t0;
      print('chromium', shape, size, ms, await page.evaluate(afterStart));
      await context.close();
    }
  } finally { await browser.close(); server.close(); }
}

if (engine !== 'chromium') {
  const binary = join(resolve(REPO, opt('--build', 'build')), 'zanfora-automation');
  const x = await startXvfb();
  try {
    for (const shape of SHAPES) {
      const dirs = mkdtempSync(join(tmpdir(), 'zb-long-'));
      let p = await openProgram({ binary, browserName: 'zanfora-automation', display: x.display, dirs, inject: false });
      await p.run('window.zanfora.started');
      const size = await p.run(storeLong(shape));
      await p.close();
      p = await openProgram({ binary, browserName: 'zanfora-automation', display: x.display, dirs, inject: false });
      await p.run('window.zanfora.started');
      const ms = Math.round(Number(BigInt(Date.now()) * 1000000n - p.startNs) / 1e6);
      const r = await p.run(afterStart);
      print('webkitgtk', shape, size, ms, r);
      await p.close();
      rmSync(dirs, { recursive: true, force: true });
    }
  } finally { await x.stop(); }
}
