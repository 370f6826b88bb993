// JPG export with the "YouTube 2 MB" limit on a busy 1280 x 720 scene (hundreds of overlapping
// translucent shapes, styled titles), in WebKitGTK (the real program) and Chromium: the time from
// the JPG button's click to the export's notice (draw, encodes of the quality search, download
// hand-off), its size and quality. Not a test; the aim is at most 400 ms in WebKitGTK.
// Usage: node bench/jpeg_export.mjs [--runs N] [--build DIR] [--dist DIR]
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { openChromium } from './lib/chromium.mjs';
import { openProgram, startXvfb } from './lib/webkit.mjs';
import { summary } from './lib/stats.mjs';

const REPO = resolve(fileURLToPath(new URL('..', import.meta.url)));
const args = process.argv.slice(2);
const opt = (name, dflt) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : dflt; };
const runs = Number(opt('--runs', '15'));

// In the page: the busy scene, the limit, then `runs` exports, each timed to its notice.
const MEASURE = (n) => `(async () => {
  const z = window.zanfora;
  let seed = 7;
  const random = () => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648; };
  const colour = () => '#' + Math.floor(random() * 0xffffff).toString(16).padStart(6, '0');
  const kinds = ['circle', 'rect', 'triangle', 'ring', 'star'];
  z.el.canvasWidth.value = '1280';
  z.el.canvasHeight.value = '720';
  z.state.shapes = Array.from({ length: 400 }, (_, i) => ({ id: i + 1, type: kinds[i % 5], radius: 10 + Math.floor(random() * 120),
    color: colour(), posX: Math.floor(random() * 1280) - 640, posY: Math.floor(random() * 720) - 360, visible: true, isFront: i % 3 === 0 }));
  z.state.layers = Array.from({ length: 6 }, (_, i) => ({ id: i + 1, text: 'BUSY PICTURE ' + i, fontFamily: "'Oswald', sans-serif",
    fontSize: 40 + i * 8, textColor: '#ffffff', isBold: true, isItalic: false, isUnderline: i % 2 === 0, posX: 0, posY: 250 - i * 100,
    visible: true, strokeColor: '#000000', strokeWidth: 3, shadowColor: '#000000', shadowOpacity: 60, shadowBlur: 8, shadowX: 4,
    shadowY: 4, plateColor: '#1e293b', plateOpacity: i % 2 ? 50 : 0, platePadding: 12 }));
  z.drawThumbnail();
  z.el.exportLimit.value = 'youtube';
  const times = [];
  let notice = '';
  for (let i = 0; i < ${n}; i += 1) {
    document.getElementById('pageNotice')?.remove();
    const shown = new Promise((ok) => {
      const watch = new MutationObserver(() => {
        const node = document.getElementById('pageNotice');
        if (node && node.isConnected && node.textContent) { watch.disconnect(); ok(node.textContent); }
      });
      watch.observe(document.body, { childList: true, subtree: true, characterData: true });
    });
    const t0 = performance.now();
    z.el.downloadJPG.click();
    notice = await shown;
    times.push(performance.now() - t0);
    await new Promise((ok) => setTimeout(ok, 50));
  }
  return { times, notice };
})()`;

async function measure(prog) {
  await prog.run('window.zanfora.started');
  const { times, notice } = await prog.run(MEASURE(runs));
  const s = summary(times);
  console.log(`${prog.engine.padEnd(10)} JPG 1280x720 under 2 MB: median ${s.median.toFixed(1)} ms, p95 ${s.p95.toFixed(1)} ms (${runs} runs); ${notice}`);
  return s;
}

const x = await startXvfb();
try {
  const p = await openProgram({ binary: join(resolve(REPO, opt('--build', 'build')), 'zanfora-automation'), browserName: 'zanfora-automation', display: x.display, inject: false });
  try { await measure(p); } finally { await p.close(); }
} finally { await x.stop(); }
const b = await openChromium(resolve(REPO, opt('--dist', 'dist')));
try { await measure(b); } finally { await b.close(); }
