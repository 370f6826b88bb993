// Pixel comparison of the editor's composition against the straightforward path (bench/page/
// straight.js), the floor (bench/page/floor.mjs) and the floor with its meshes rebuilt at every
// draw, on the default project, the 24 design presets and the 200 + 10 layer story scene; and against
// the straightforward path alone, the default project with pictures (bench/lib/scenes.mjs
// pictureScenes). Fails when any channel of any pixel differs at all.
// Usage: node bench/pixel_compare.mjs [--engine chromium|webkitgtk] [--build DIR] [--dist DIR]
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { openChromium } from './lib/chromium.mjs';
import { openProgram, startXvfb } from './lib/webkit.mjs';
import { pixels } from './lib/page_bench.mjs';
import { bigScene, defaultScene, pictureScenes, presetScenes } from './lib/scenes.mjs';

const REPO = resolve(fileURLToPath(new URL('..', import.meta.url)));
const args = process.argv.slice(2);
const opt = (name, dflt) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : dflt; };
const engine = opt('--engine', 'chromium');
const scenes = [defaultScene(), ...presetScenes(), bigScene(), ...pictureScenes()];

async function compare(prog) {
  const rows = await pixels(prog, scenes);
  let bad = 0;
  const part = (name, d) => (d.skipped ? `${name} ${d.note}` : `${name} max ${d.max}, channels differing ${d.over}${d.at ? ` (first at ${d.at})` : ''}${d.note ? ` ${d.note}` : ''}`);
  for (const r of rows) {
    const ok = r.straight.max === 0 && r.floor.max === 0 && r.rebuilt.max === 0;
    if (!ok) bad++;
    console.log(`${ok ? 'ok    ' : 'DIFFER'}  ${r.scene.padEnd(26)} ${r.width}x${r.height}  ${part('straight', r.straight)};  ${part('floor', r.floor)};  ${part('floor + rebuild', r.rebuilt)}`);
  }
  return bad;
}

let bad;
if (engine === 'chromium') {
  const b = await openChromium(resolve(REPO, opt('--dist', 'dist')));
  try { bad = await compare(b); } finally { await b.close(); }
} else {
  const x = await startXvfb();
  try {
    const p = await openProgram({ binary: join(resolve(REPO, opt('--build', 'build')), 'zanfora-automation'), browserName: 'zanfora-automation', display: x.display, inject: false });
    try { await p.run('window.zanfora.started'); await p.injectBench(); bad = await compare(p); } finally { await p.close(); }
  } finally { await x.stop(); }
}
console.log(bad ? `${bad} scene(s) differ` : `all ${scenes.length} scenes identical (0 levels) to the three references (${engine})`);
process.exitCode = bad ? 1 : 0;
