// The source text put into the page: Konva from npm, then the bench's page scripts in order, and
// the floor bundled from the editor's own modules (bench/page/floor.mjs).
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';

const here = (p) => fileURLToPath(new URL(p, import.meta.url));
const PAGE = ['outlines.js', 'pictures.js', 'straight.js', 'bare2d.js', 'konva_scene.js', 'harness.js', 'profile.js'];

function floorSource() {
  const result = esbuild.buildSync({
    entryPoints: [here('../page/floor.mjs')], bundle: true, format: 'iife', target: 'es2020',
    write: false, logLevel: 'warning',
  });
  return result.outputFiles[0].text;
}

export function benchSource() {
  const konva = readFileSync(here('../../node_modules/konva/konva.min.js'), 'utf8');
  return [konva, ...PAGE.map((f) => readFileSync(here(`../page/${f}`), 'utf8')), floorSource()].join('\n;\n');
}
