// The host's copy of the saved record (saved-project.json in the profile folder) in the real
// program: how long after a commit its record is on disk, and what the copy adds to a commit and to
// the start. Used by run.mjs (section "durable"); alone: node bench/durable.mjs [--build DIR].
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { performance } from 'node:perf_hooks';
import { openProgram, startXvfb } from './lib/webkit.mjs';
import { summary } from './lib/stats.mjs';

const COPY = 'data/com.pelluvia.zanfora/saved-project.json';
const generationOf = (text) => Number(/"savedGeneration":(\d+)\}$/.exec(text ?? '')?.[1] ?? 0);
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// In the page: the project with `layers` text layers and one recorded commit of it.
const SETUP = (layers) => `(async () => {
  const z = window.zanfora;
  await z.started;
  const base = z.state.layers[0];
  z.state.layers = Array.from({ length: ${layers} }, (_, i) => ({ ...base, id: i + 1, posY: i % 300 }));
  z.saveHistory();
  return true;
})()`;

// In the page: one commit (a layer moved by a pixel, recorded), timed to the end of its handler,
// and the wall clock when it returned; then the record's generation.
const COMMIT = `(() => {
  const z = window.zanfora;
  z.state.layers[0].posX += 1;
  const t = performance.now();
  z.saveHistory();
  const handler = performance.now() - t;
  const text = localStorage.getItem('zanforaState');
  return { handler, at: performance.timeOrigin + performance.now(),
    generation: Number(/"savedGeneration":(\\d+)\\}$/.exec(text)[1]) };
})()`;

// In the page: the page's part of handing the same record to the host, alone (the call returns
// before the host has read it), as many times as the commits were measured.
const HANDOVER = (times) => `(() => {
  const text = localStorage.getItem('zanforaState');
  const out = [];
  for (let i = 0; i < ${times}; i++) {
    const t = performance.now();
    window.__HOST__.invoke('store:keep_saved', { text }).catch(() => {});
    out.push(performance.now() - t);
  }
  return out;
})()`;

// In the page: what a start asks of the host before it chooses a copy (generations only), alone.
const READ = (times) => `(async () => {
  const out = [];
  for (let i = 0; i < ${times}; i++) {
    const t = performance.now();
    await window.__HOST__.invoke('store:read_saved');
    out.push(performance.now() - t);
  }
  return out;
})()`;

async function onDisk(path, generation, limitMs = 2000) {
  const until = performance.now() + limitMs;
  while (performance.now() < until) {
    const text = existsSync(path) ? readFileSync(path, 'utf8') : '';
    if (generationOf(text) >= generation) return performance.timeOrigin + performance.now();
    await sleep(0.5);
  }
  return null;
}

export async function durableSection({ app, display, sizes = [10, 100, 1000], commits = 20 }) {
  const out = {};
  for (const layers of sizes) {
    const p = await openProgram({ binary: app, browserName: 'zanfora-automation', display, inject: false });
    try {
      await p.run(SETUP(layers));
      const path = join(p.root, COPY);
      const lag = [];
      const handler = [];
      for (let i = 0; i < commits; i++) {
        const c = await p.run(COMMIT);
        handler.push(c.handler);
        const seen = await onDisk(path, c.generation);
        lag.push(seen === null ? Infinity : seen - c.at);
        await sleep(20);
      }
      const handover = await p.run(HANDOVER(commits));
      const read = await p.run(READ(5));
      const bytes = readFileSync(path).length;
      const lagSummary = { ...summary(lag), max: Math.max(...lag) };
      out[layers] = {
        recordBytes: bytes, onDiskMs: lagSummary, commitMs: summary(handler), handoverMs: summary(handover),
        readMs: summary(read),
        // The page's work per commit with the copy (the handler, then the hand-over in a task of its
        // own) against the handler alone.
        commitRatio: (summary(handler).median + summary(handover).median) / Math.max(1e-9, summary(handler).median),
      };
    } finally {
      await p.close();
    }
  }
  return out;
}

export function durableReport(result) {
  const lines = ['', 'host copy of the saved record (real program)',
    'layers  record KB  on disk after commit ms (median / p95)  commit ms  page hand-over ms  page work / handler  host read ms'];
  for (const [layers, r] of Object.entries(result)) {
    lines.push([layers.padStart(6), (r.recordBytes / 1024).toFixed(1).padStart(9),
      `${r.onDiskMs.median.toFixed(1)} / ${r.onDiskMs.p95.toFixed(1)}`.padStart(40),
      r.commitMs.median.toFixed(2).padStart(10), r.handoverMs.median.toFixed(2).padStart(18),
      r.commitRatio.toFixed(3).padStart(20), r.readMs.median.toFixed(2).padStart(13)].join(''));
  }
  return lines.join('\n');
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const at = process.argv.indexOf('--build');
  const build = at > 0 ? process.argv[at + 1] : 'build';
  const x = await startXvfb();
  try {
    const result = await durableSection({ app: join(build, 'zanfora-automation'), display: x.display });
    console.log(JSON.stringify(result, null, 1));
    console.log(durableReport(result));
  } finally {
    await x.stop();
  }
}
