// Breakdown of one editor draw by stage, in Chromium and in the real program's WebKitGTK view.
// Usage: node bench/profile.mjs [--build DIR] [--dist DIR] [--engine chromium|webkitgtk|both]
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { openChromium } from './lib/chromium.mjs';
import { openProgram, startXvfb } from './lib/webkit.mjs';
import { compositionScenes } from './lib/scenes.mjs';

const REPO = resolve(fileURLToPath(new URL('..', import.meta.url)));
const args = process.argv.slice(2);
const opt = (name, dflt) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : dflt; };
const engine = opt('--engine', 'both');
const n = Number(opt('--n', '15'));

async function profile(prog) {
  const rows = {};
  for (const scene of compositionScenes()) {
    await prog.run(`zb.fontsFor(${JSON.stringify(scene)})`);
    rows[scene.name] = await prog.run(`zb.profile(${JSON.stringify(scene)}, ${n})`);
  }
  return rows;
}

const out = {};
if (engine !== 'webkitgtk') {
  const b = await openChromium(resolve(REPO, opt('--dist', 'dist')));
  try { out.chromium = await profile(b); } finally { await b.close(); }
}
if (engine !== 'chromium') {
  const x = await startXvfb();
  try {
    const p = await openProgram({ binary: join(resolve(REPO, opt('--build', 'build')), 'zanfora-automation'), browserName: 'zanfora-automation', display: x.display, inject: false });
    try { await p.run('window.zanfora.started'); await p.injectBench(); out.webkitgtk = await profile(p); } finally { await p.close(); }
  } finally { await x.stop(); }
}
for (const [eng, scenes] of Object.entries(out)) {
  console.log(`\n${eng} (median ms of ${n})`);
  console.table(Object.fromEntries(Object.entries(scenes).map(([s, r]) => [s, Object.fromEntries(Object.entries(r).map(([k, v]) => [k, +v.toFixed(2)]))])));
}
