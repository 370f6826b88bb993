// The page's modules import one another without a circle, and the layers keep their direction:
// model/ imports nothing of render/ or ui/, render/ nothing of ui/ but the canvas settings (they
// have no record: the compositor reads their fields). The graph is esbuild's own, the same
// resolution that bundles the page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { build } from 'esbuild';
import { fileURLToPath } from 'node:url';

const entry = fileURLToPath(new URL('../src/main.js', import.meta.url));

async function importGraph() {
  const { metafile } = await build({
    entryPoints: [entry], bundle: true, write: false, metafile: true, logLevel: 'silent', format: 'esm',
  });
  const graph = new Map();
  for (const [path, input] of Object.entries(metafile.inputs)) {
    if (!path.startsWith('web/src/')) continue;
    graph.set(path, input.imports.map((i) => i.path).filter((p) => p.startsWith('web/src/')));
  }
  return graph;
}

function findCircle(graph) {
  const state = new Map(); // path -> 'open' while on the walk, 'done' after
  const walk = [];
  const visit = (path) => {
    if (state.get(path) === 'done') return null;
    if (state.get(path) === 'open') return [...walk.slice(walk.indexOf(path)), path];
    state.set(path, 'open');
    walk.push(path);
    for (const next of graph.get(path) ?? []) {
      const circle = visit(next);
      if (circle) return circle;
    }
    walk.pop();
    state.set(path, 'done');
    return null;
  };
  for (const path of graph.keys()) {
    const circle = visit(path);
    if (circle) return circle;
  }
  return null;
}

test('no import circle among the page modules', async () => {
  const graph = await importGraph();
  assert.ok(graph.size > 20, `the graph was read (${graph.size} modules)`);
  assert.equal(findCircle(graph)?.join(' -> ') ?? null, null);
});

test('model/ and render/ never import from the layers above them', async () => {
  const graph = await importGraph();
  const above = { 'web/src/model/': ['web/src/render/', 'web/src/ui/'], 'web/src/render/': ['web/src/ui/'] };
  const allowed = new Set(['web/src/render/compositor.js -> web/src/ui/dom.js']);
  const wrong = [];
  for (const [path, imports] of graph) {
    for (const [layer, forbidden] of Object.entries(above)) {
      if (!path.startsWith(layer)) continue;
      for (const target of imports) {
        const edge = `${path} -> ${target}`;
        if (forbidden.some((f) => target.startsWith(f)) && !allowed.has(edge)) wrong.push(edge);
      }
    }
  }
  assert.deepEqual(wrong, []);
});

test('the circle finder finds a circle', () => {
  const graph = new Map([['a', ['b']], ['b', ['c']], ['c', ['a']], ['d', []]]);
  assert.deepEqual(findCircle(graph), ['a', 'b', 'c', 'a']);
});
