// Direct manipulation against the drag as it was: per pointer move, the composition of a move with
// the smart guides on, and of a corner-handle drag, each against a move with the guides off (Alt
// held: the drag before guides and handles existed), on the default project and the 1080 x 1920 story
// scene, in WebKitGTK (the real program) and Chromium, in one run. Not a test; the aim is at most
// 1.1x for both.
// Usage: node bench/direct.mjs [--moves N] [--build DIR] [--dist DIR]
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { openChromium } from './lib/chromium.mjs';
import { openProgram, startXvfb } from './lib/webkit.mjs';
import { summary } from './lib/stats.mjs';
import { bigScene, defaultScene } from './lib/scenes.mjs';

const REPO = resolve(fileURLToPath(new URL('..', import.meta.url)));
const args = process.argv.slice(2);
const opt = (name, dflt) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : dflt; };
const moves = Number(opt('--moves', '400'));
const BLOCK = 25;

// In the page: the scene, its last visible graphic layer selected, then blocks of BLOCK moves of each
// gesture in turn (so that whatever else the machine does weighs on all three alike), each move timed
// from its event to the end of its handler, which composes the picture.
const MEASURE = (scene, n) => `(() => { try {
  const z = window.zanfora;
  zb.applyToEditor(${JSON.stringify(scene)});
  const target = [...z.state.shapes].reverse().find((s) => s.visible);
  z.setActiveLayer('shape', target.id);
  z.drawThumbnail();
  const canvas = z.el('thumbnailCanvas');
  const pointer = (type, x, y, altKey) => new PointerEvent(type, {
    bubbles: true, cancelable: true, clientX: x, clientY: y, button: type === 'pointermove' ? -1 : 0,
    buttons: type === 'pointerup' ? 0 : 1, pointerId: 1, pointerType: 'mouse', isPrimary: true, altKey, view: window,
  });
  // Where each gesture starts, from where the layer stands now (every release snaps it to the grid).
  const start = (name) => {
    const box = canvas.getBoundingClientRect();
    const at = [box.left + box.width / 2 + target.posX * box.width / canvas.width, box.top + box.height / 2 - target.posY * box.height / canvas.height];
    if (name !== 'handle') return { from: at, alt: name === 'plain', dx: 3, dy: 0 };
    const corner = z.handlePoints().find((h) => h.action === 'resize');
    if (!corner) throw new Error('the selected ' + target.type + ' shows no corner handle');
    // Along the line from the anchor through the corner: outwards and back, as a resize goes.
    const out = [Math.sign(corner.x - at[0]) || 1, Math.sign(corner.y - at[1]) || 1];
    return { from: [corner.x, corner.y], alt: false, dx: 6 * out[0], dy: 6 * out[1] };
  };
  const samples = { plain: [], guided: [], handle: [] };
  const drain = () => canvas.getContext('2d').getImageData(0, 0, 1, 1);
  for (let done = 0; done < ${n}; done += ${BLOCK}) {
    for (const name of Object.keys(samples)) {
      z.setActiveLayer('shape', target.id);
      const g = start(name);
      const [x0, y0] = g.from;
      z.el('canvasContainer').dispatchEvent(pointer('pointerdown', x0, y0, g.alt));
      if (z.state.dragTargetLayer !== target) throw new Error(name + ': the press took ' + JSON.stringify(z.state.dragTargetLayer));
      let x = x0, y = y0;
      for (let i = 0; i < ${BLOCK}; i += 1) {
        const sign = i % 2 === 0 ? 1 : -1;
        x += sign * g.dx; y += sign * g.dy;
        const t0 = performance.now();
        window.dispatchEvent(pointer('pointermove', x, y, g.alt));
        samples[name].push(performance.now() - t0);
      }
      drain();
      window.dispatchEvent(pointer('pointerup', x, y, g.alt));
    }
  }
  return samples;
  } catch (e) { return { error: String(e) + ' ' + e.stack }; }
})()`;

async function measure(prog) {
  await prog.run('window.zanfora.started');
  for (const scene of [defaultScene(), bigScene()]) {
    await prog.run(`zb.fontsFor(${JSON.stringify(scene)})`);
    const samples = await prog.run(MEASURE(scene, moves));
    if (samples.error) throw new Error(samples.error);
    // WebKitGTK's clock ticks in whole milliseconds: the mean over all moves is the figure that
    // compares, the median is shown beside it.
    const mean = (v) => v.reduce((a, b) => a + b, 0) / v.length;
    const s = Object.fromEntries(Object.entries(samples).map(([k, v]) => [k, { ...summary(v), mean: mean(v) }]));
    const ratio = (k) => (s[k].mean / s.plain.mean).toFixed(2);
    const shown = (k) => `${s[k].mean.toFixed(2)} ms (p50 ${s[k].median.toFixed(1)})`;
    console.log(`${prog.engine.padEnd(10)} ${scene.name.padEnd(14)} per move: guides off ${shown('plain')}, `
      + `guided ${shown('guided')} = ${ratio('guided')}x, handle ${shown('handle')} = ${ratio('handle')}x`);
  }
}

const x = await startXvfb();
try {
  const p = await openProgram({ binary: join(resolve(REPO, opt('--build', 'build')), 'zanfora-automation'), browserName: 'zanfora-automation', display: x.display });
  try { await measure(p); } finally { await p.close(); }
} finally { await x.stop(); }
const b = await openChromium(resolve(REPO, opt('--dist', 'dist')));
try { await measure(b); } finally { await b.close(); }
