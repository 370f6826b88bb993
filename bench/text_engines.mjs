// The editor's composition of the default project and the 24 design presets in Chromium and in the
// real program (WebKitGTK): per scene, the share of pixels where some channel differs by more than
// 8 levels between the two engines. A report, not a test: the engines rasterise glyphs differently.
// Usage: node bench/text_engines.mjs [--dist DIR] [--build DIR]
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { openChromium } from './lib/chromium.mjs';
import { openProgram, startXvfb } from './lib/webkit.mjs';
import { defaultScene, presetScenes } from './lib/scenes.mjs';

const REPO = resolve(fileURLToPath(new URL('..', import.meta.url)));
const args = process.argv.slice(2);
const opt = (name, dflt) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : dflt; };
const scenes = [defaultScene(), ...presetScenes()];
const LEVELS = 8;

// The editor's pixels of one scene, as Base64 of the RGBA bytes (plain data for both drivers).
const composed = (scene) => `(async () => {
  const scene = ${JSON.stringify(scene)};
  await zb.fontsFor(scene);
  zb.applyToEditor(scene);
  window.zanfora.drawThumbnail();
  const c = document.getElementById('thumbnailCanvas');
  const bytes = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  let s = '';
  for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return { width: c.width, height: c.height, rgba: btoa(s) };
})()`;

async function pixelsOf(prog) {
  const out = [];
  for (const scene of scenes) out.push(await prog.run(composed(scene)));
  return out;
}

const chromium = await openChromium(resolve(REPO, opt('--dist', 'dist')));
let inChromium;
try { inChromium = await pixelsOf(chromium); } finally { await chromium.close(); }

const x = await startXvfb();
let inWebKit;
try {
  const binary = join(resolve(REPO, opt('--build', 'build')), 'zanfora-automation');
  const p = await openProgram({ binary, browserName: 'zanfora-automation', display: x.display, inject: false });
  try { await p.run('window.zanfora.started'); await p.injectBench(); inWebKit = await pixelsOf(p); } finally { await p.close(); }
} finally { await x.stop(); }

const shares = [];
scenes.forEach((scene, i) => {
  const a = Buffer.from(inChromium[i].rgba, 'base64'), b = Buffer.from(inWebKit[i].rgba, 'base64');
  if (a.length !== b.length) { console.log(`${scene.name.padEnd(26)} sizes differ`); return; }
  let over = 0;
  for (let p = 0; p < a.length; p += 4) {
    if (Math.abs(a[p] - b[p]) > LEVELS || Math.abs(a[p + 1] - b[p + 1]) > LEVELS || Math.abs(a[p + 2] - b[p + 2]) > LEVELS) over++;
  }
  const share = (100 * over) / (a.length / 4);
  shares.push(share);
  console.log(`${scene.name.padEnd(26)} ${inChromium[i].width}x${inChromium[i].height}  pixels > ${LEVELS} levels apart: ${share.toFixed(2)} %`);
});
shares.sort((p, q) => p - q);
console.log(`median ${shares[Math.floor(shares.length / 2)].toFixed(2)} %, max ${shares[shares.length - 1].toFixed(2)} %`);
