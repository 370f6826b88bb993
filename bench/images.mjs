// Image layers, the figures of their aims (not a test; the pictures are made by the engine in the
// page, nothing is read from disk):
//   import   a 24-megapixel JPEG handed to the editor, to the first composed preview (WebKitGTK, aim 1 s)
//   drag     one pointer move over the default project plus three 12-megapixel photos, against the
//            same scene with rectangles in the photos' boxes, both engines (aim: at most 1.3x)
//   memory   the web process's PSS with the three photos against the same program without them
//            (WebKitGTK, aim: at most 400 MB more)
//   record   the saved record's length with the photos against the same layers naming a picture
//            of one colour of the same size (aim: equal: the record never holds the bytes)
// Usage: node bench/images.mjs [--moves N] [--imports N] [--build DIR] [--dist DIR]
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { openChromium } from './lib/chromium.mjs';
import { openProgram, startXvfb } from './lib/webkit.mjs';
import { summary } from './lib/stats.mjs';
import { treePss } from './lib/procmem.mjs';
import { photoDragScenes, PHOTO_SIDE } from './lib/scenes.mjs';

const REPO = resolve(fileURLToPath(new URL('..', import.meta.url)));
const args = process.argv.slice(2);
const opt = (name, dflt) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : dflt; };
const moves = Number(opt('--moves', '200'));
const imports = Number(opt('--imports', '3'));
const APP = join(resolve(REPO, opt('--build', 'build')), 'zanfora-automation');
const js = (v) => JSON.stringify(v);
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
const fmt = (s) => `median ${s.median.toFixed(2)} ms, p95 ${s.p95.toFixed(2)} ms`;

async function dragRatio(prog) {
  const { photos, rects } = photoDragScenes();
  const scene = await prog.run(`zb.withPictures(${js(photos)})`);
  const out = {};
  for (const [name, s] of [['photos', scene], ['rects', rects], ['photos again', scene]]) {
    await prog.run(`zb.settle(${js(s)})`);
    if (name !== 'rects') {
      // The dragged photo itself drawn (coloured), not the grey placeholder of a missing picture.
      const [r, g, b] = await prog.run(`[...window.zanfora.el.thumbnailCanvas.getContext('2d').getImageData(640, 435, 1, 1).data]`);
      if (Math.max(r, g, b) - Math.min(r, g, b) < 30) throw new Error(`the photo is not drawn: ${[r, g, b]}`);
    }
    out[name] = summary((await prog.run(`zb.drag(${js(s)}, ${moves})`)).samples);
  }
  const ratio = out.photos.median / out.rects.median;
  const again = out['photos again'].median / out.rects.median;
  console.log(`${prog.engine.padEnd(10)} drag, ${moves} moves: photos ${fmt(out.photos)}; rectangles ${fmt(out.rects)}; `
    + `ratio ${ratio.toFixed(2)} (photos again ${again.toFixed(2)})`);
  return { ...out, ratio };
}

async function importTimes(prog) {
  const rows = [];
  for (let i = 0; i < imports; i += 1) rows.push(await prog.run(`zb.importTimed('photo', 6000, 4000, ${100 + i})`));
  const s = summary(rows.map((r) => r.ms));
  console.log(`${prog.engine.padEnd(10)} import of a 24 MP JPEG (${(rows[0].bytes / 1e6).toFixed(1)} MB) to the first composed preview: `
    + `${rows.map((r) => r.ms.toFixed(0)).join(', ')} ms (${fmt(s)}), layers added ${rows.map((r) => r.added).join(', ')}`);
  return { ...s, runs: rows };
}

const webProcessKb = (pid) => treePss(pid).procs.filter((p) => /WebKitWebProces/.test(p.name)).reduce((a, p) => a + p.pssKb, 0);

// In a fresh program: PSS of the default project, then with the photos imported and drawn (and
// dragged over, so the preview copies exist), and the record's length; then the same layers on
// pictures of one colour of the photos' size, for the record.
async function memoryAndRecord(display, photoData, flatData) {
  const p = await openProgram({ binary: APP, browserName: 'zanfora-automation', display, inject: false });
  try {
    await p.run('window.zanfora.started');
    await p.injectBench();
    await sleep(3000);
    const before = { web: webProcessKb(p.pid), tree: treePss(p.pid).totalKb };
    const { photos } = photoDragScenes();
    const keys = Object.keys(photos.pictures);
    const named = (hashes) => ({
      ...photos, pictures: undefined,
      shapes: photos.shapes.map((s) => (s.type === 'image'
        ? { ...s, image: hashes[keys.indexOf(s.image.slice(1))], naturalWidth: PHOTO_SIDE, naturalHeight: PHOTO_SIDE } : s)),
    });
    // One snapshot of the scene, alone in the history, as the record holds it.
    const record = async (hashes) => p.run(`(() => { const z = window.zanfora; zb.applyToEditor(${js(named(hashes))});
      z.state.historyStack = []; z.state.historyIndex = -1;
      z.saveHistory(); return localStorage.getItem('zanforaState').length; })()`);
    const photoHashes = await p.run(`zb.importBase64(${js(photoData)})`);
    await p.run(`zb.settle(${js(named(photoHashes))})`);
    await p.run(`zb.drag(${js(named(photoHashes))}, 50) && true`);
    // The import's passing copies (the file's bytes, the store's Blob) go with the engine's next
    // collections: the settled figure is the lowest over ten seconds, the first one 1 s after.
    const samples = [];
    for (let i = 0; i < 20; i += 1) {
      await sleep(500);
      samples.push({ web: webProcessKb(p.pid), tree: treePss(p.pid).totalKb });
    }
    const after = samples.reduce((a, b) => (b.web < a.web ? b : a));
    const withPhotos = await record(photoHashes);
    const flatHashes = await p.run(`zb.importBase64(${js(flatData)})`);
    const withFlat = await record(flatHashes);
    const mb = (kb) => (kb / 1024).toFixed(0);
    console.log(`webkitgtk  web process PSS: ${mb(before.web)} MB without the photos, ${mb(after.web)} MB with three 12 MP photos `
      + `(+${mb(after.web - before.web)} MB; whole program +${mb(after.tree - before.tree)} MB; 1 s after the drag +${mb(samples[1].web - before.web)} MB)`);
    console.log(`webkitgtk  saved record: ${withPhotos} characters with the photos, ${withFlat} with pictures of one colour `
      + `of the same size (photo files ${photoData.map((d) => (d.data.length * 0.75 / 1e6).toFixed(1)).join(', ')} MB)`);
    return { before, after, samples, record: { withPhotos, withFlat } };
  } finally { await p.close(); }
}

const x = await startXvfb();
try {
  let photoData;
  let flatData;
  const p = await openProgram({ binary: APP, browserName: 'zanfora-automation', display: x.display, inject: false });
  try {
    await p.run('window.zanfora.started');
    await p.injectBench();
    await importTimes(p);
    await dragRatio(p);
    const { photos } = photoDragScenes();
    photoData = [];
    flatData = [];
    for (const [key, { seed }] of Object.entries(photos.pictures)) {
      photoData.push({ name: `${key}.jpg`, data: await p.run(`zb.pictureBase64('photo', ${PHOTO_SIDE}, ${PHOTO_SIDE}, ${seed})`) });
      flatData.push({ name: `${key}-flat.png`, data: await p.run(`zb.pictureBase64('flat', ${PHOTO_SIDE}, ${PHOTO_SIDE}, ${seed})`) });
    }
  } finally { await p.close(); }
  await memoryAndRecord(x.display, photoData, flatData);
} finally { await x.stop(); }
const b = await openChromium(resolve(REPO, opt('--dist', 'dist')));
try { await dragRatio(b); } finally { await b.close(); }
