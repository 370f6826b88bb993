// Runs every benchmark side by side in one run and writes one JSON record plus one table.
// Usage: node bench/run.mjs [--smoke] [--build DIR] [--dist DIR] [--out FILE] [--only a,b,...]
// Sections: compose-chromium, compose-webkit, commit-chromium, commit-webkit, growth-chromium, growth-webkit,
// start, footprint, serving, durable.
// A compose section includes the commit loop; a commit section runs that loop alone.
import { execFileSync } from 'node:child_process';
import { mkdirSync, rmSync, statSync, writeFileSync, mkdtempSync } from 'node:fs';
import { tmpdir, cpus } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { openChromium } from './lib/chromium.mjs';
import { openProgram, startXvfb } from './lib/webkit.mjs';
import { durableSection, durableReport } from './durable.mjs';
import * as pb from './lib/page_bench.mjs';
import { compositionScenes, bigScene, defaultScene } from './lib/scenes.mjs';
import { summary } from './lib/stats.mjs';
import { treePss } from './lib/procmem.mjs';
import { report } from './lib/report.mjs';

const REPO = resolve(fileURLToPath(new URL('..', import.meta.url)));
const args = process.argv.slice(2);
const opt = (name, dflt) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : dflt; };
const smoke = args.includes('--smoke');
const buildDir = resolve(REPO, opt('--build', 'build'));
const distDir = resolve(REPO, opt('--dist', 'dist'));
const outFile = resolve(REPO, opt('--out', smoke ? 'bench/out/smoke.json' : 'bench/results/latest.json'));
const growthSizes = opt('--growth', '') ? opt('--growth', '').split(',').map(Number) : null;
const only = opt('--only', '') ? new Set(opt('--only', '').split(',')) : null;
const want = (s) => !only || only.has(s);

const N = smoke
  ? { compose: 3, drag: 5, commitIters: 2, commitSizes: [10, 100], starts: 1, dragMoves: 20, growth: [10, 100], growthClicks: 2 }
  : { compose: 72, drag: 200, commitIters: 15, commitSizes: [10, 100, 1000, 5000], starts: 6, dragMoves: 1000, growth: [10, 100, 1000], growthClicks: 5 };
const APP = join(buildDir, 'zanfora-automation');
const BARE = join(buildDir, 'bench', 'zanfora_bare_window');
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
const log = (...a) => console.error('[bench]', ...a);

async function pageSections(prog, commitOnly = false) {
  const out = {};
  if (commitOnly) {
    log(prog.engine, 'commit');
    out.commit = await pb.commit(prog, defaultScene(), N.commitSizes, N.commitIters);
    return out;
  }
  log(prog.engine, 'composition');
  out.composition = await pb.composition(prog, compositionScenes(), N.compose);
  log(prog.engine, 'drag');
  out.drag = await pb.drag(prog, bigScene(), N.drag);
  log(prog.engine, 'commit');
  out.commit = await pb.commit(prog, defaultScene(), N.commitSizes, N.commitIters);
  return out;
}

// NEW as the project grows, in a page of its own: in the real program the web process's memory is
// sampled all along (the peak) and taken 2 s after the last click (the project at its largest).
async function growthSection(prog, sample) {
  log(prog.engine, 'growth');
  let peakKb = 0, sampling = !!sample;
  const poll = (async () => { while (sampling) { peakKb = Math.max(peakKb, sample()); await sleep(200); } })();
  let rows;
  try { rows = await pb.growth(prog, defaultScene(), growthSizes || N.growth, N.growthClicks); } finally { sampling = false; await poll; }
  const out = { rows };
  if (sample) { await sleep(2000); out.pss = { peakKb, afterKb: sample() }; }
  return out;
}

async function withXvfb(fn) {
  const x = await startXvfb();
  try { return await fn(x.display); } finally { await x.stop(); }
}

// Process start (the wrapper's clock) to the first composition of the editor, or to the bare
// page's script. The editor's mark is taken in the page when its start-up promise settles.
const APP_MARK = `new Promise((ok) => {
  const check = () => {
    const z = window.zanfora;
    if (!z || !z.started) { setTimeout(check, 1); return; }
    const late = z.state.layers.some((l) => l.bounds);
    z.started.then(() => ok({ mark: performance.timeOrigin + performance.now(), late }));
  };
  check();
})`;
const BARE_MARK = `new Promise((ok) => {
  const check = () => (window.zbMark ? ok({ mark: window.zbMark, late: false }) : setTimeout(check, 1));
  check();
})`;

async function startRun(display, which, root) {
  rmSync(join(root, 'data'), { recursive: true, force: true });
  const prog = await openProgram({
    binary: which === 'app' ? APP : BARE, browserName: which === 'app' ? 'zanfora-automation' : 'bare-window',
    display, dirs: root, inject: false,
  });
  try {
    const { mark, late } = await prog.run(which === 'app' ? APP_MARK : BARE_MARK);
    return { ms: mark - Number(prog.startNs) / 1e6, late, prog };
  } catch (e) { await prog.close(); throw e; }
}

async function start(display) {
  const out = { app: [], bare: [] };
  const roots = { app: mkdtempSync(join(tmpdir(), 'zb-start-app-')), bare: mkdtempSync(join(tmpdir(), 'zb-start-bare-')) };
  try {
    for (let i = 0; i <= N.starts; i++) {
      for (const which of ['app', 'bare']) {
        const r = await startRun(display, which, roots[which]);
        await r.prog.close();
        if (i > 0 || N.starts === 1) out[which].push({ ms: r.ms, late: r.late }); // run 0 warms the disk and shader caches
      }
    }
  } finally { for (const r of Object.values(roots)) rmSync(r, { recursive: true, force: true }); }
  return {
    app: { ...summary(out.app.map((r) => r.ms)), late: out.app.filter((r) => r.late).length, runs: out.app.map((r) => r.ms) },
    bare: { ...summary(out.bare.map((r) => r.ms)), runs: out.bare.map((r) => r.ms) },
  };
}

async function footprint(display) {
  const out = {};
  for (const which of ['app', 'bare']) {
    const root = mkdtempSync(join(tmpdir(), 'zb-mem-'));
    try {
      const r = await startRun(display, which, root);
      try {
        await sleep(2000);
        const first = treePss(r.prog.pid);
        out[which] = { afterFirstKb: first.totalKb, procs: first.procs };
        if (which === 'app') {
          // The drag driver (with Konva and the other contenders) weighs a few MB of its own, so
          // growth is taken from the page with the driver already in it.
          await r.prog.injectBench();
          await sleep(2000);
          out[which].withDriverKb = treePss(r.prog.pid).totalKb;
          await r.prog.run(`zb.drag(${JSON.stringify(defaultScene())}, ${N.dragMoves}, 3, 0) && true`);
          await sleep(2000);
          out[which].afterDragKb = treePss(r.prog.pid).totalKb;
        }
      } finally { await r.prog.close(); }
    } finally { rmSync(root, { recursive: true, force: true }); }
  }
  out.executable = { app: statSync(join(buildDir, 'zanfora')).size, bare: statSync(BARE).size };
  return out;
}

function serving() {
  const bin = join(buildDir, 'bench', 'zanfora_serving_bench');
  const json = execFileSync(bin, ['--benchmark_format=json', `--benchmark_min_time=${smoke ? '0.01' : '0.5'}`], { maxBuffer: 1 << 26 });
  const rows = {};
  for (const b of JSON.parse(json).benchmarks) {
    const [kind, file] = b.name.replace(/\/real_time$/, '').split(/:(.*)/s);
    (rows[file] ||= {})[kind] = { mbPerS: b.bytes_per_second / 1e6, msPerOp: b.real_time / (b.time_unit === 'ns' ? 1e6 : b.time_unit === 'us' ? 1e3 : 1) };
  }
  return rows;
}

const result = {
  when: new Date().toISOString(), smoke, command: `node bench/run.mjs ${args.join(' ')}`.trim(),
  machine: { cpus: cpus().length, cpu: cpus()[0]?.model, load: execFileSync('cat', ['/proc/loadavg']).toString().trim() },
  commit: execFileSync('git', ['rev-parse', '--short', 'HEAD'], { cwd: REPO }).toString().trim(),
};
if (want('serving')) { log('serving'); result.serving = serving(); }
if (want('compose-chromium') || want('commit-chromium')) {
  const b = await openChromium(distDir);
  try { result.chromium = await pageSections(b, !want('compose-chromium')); } finally { await b.close(); }
}
if (want('growth-chromium')) {
  const b = await openChromium(distDir);
  try { (result.chromium ||= {}).growth = await growthSection(b, null); } finally { await b.close(); }
}
const webkitPage = want('compose-webkit') || want('commit-webkit');
if (webkitPage || want('growth-webkit') || want('start') || want('footprint') || want('durable')) {
  await withXvfb(async (display) => {
    if (webkitPage) {
      const p = await openProgram({ binary: APP, browserName: 'zanfora-automation', display, inject: false });
      try {
        await p.run(APP_MARK);
        await p.injectBench();
        result.webkitgtk = await pageSections(p, !want('compose-webkit'));
      } finally { await p.close(); }
    }
    if (want('growth-webkit')) {
      const p = await openProgram({ binary: APP, browserName: 'zanfora-automation', display, inject: false });
      try {
        await p.run(APP_MARK);
        await p.injectBench();
        (result.webkitgtk ||= {}).growth = await growthSection(p, () => treePss(p.pid).totalKb);
      } finally { await p.close(); }
    }
    if (want('start')) { log('start'); result.start = await start(display); }
    if (want('footprint')) { log('footprint'); result.footprint = await footprint(display); }
    if (want('durable')) {
      log('durable');
      result.durable = await durableSection({ app: APP, display, sizes: smoke ? [10] : [10, 100, 1000], commits: smoke ? 3 : 20 });
    }
  });
}
mkdirSync(join(outFile, '..'), { recursive: true });
writeFileSync(outFile, JSON.stringify(result, null, 1) + '\n');
console.log(report(result));
if (result.durable) console.log(durableReport(result.durable));
console.log(`\nwritten: ${outFile}`);
