// The source text put into the page: Konva from npm, then the bench's page scripts in order.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const here = (p) => fileURLToPath(new URL(p, import.meta.url));
const PAGE = ['outlines.js', 'straight.js', 'bare2d.js', 'konva_scene.js', 'harness.js', 'profile.js'];

export function benchSource() {
  const konva = readFileSync(here('../../node_modules/konva/konva.min.js'), 'utf8');
  return [konva, ...PAGE.map((f) => readFileSync(here(`../page/${f}`), 'utf8'))].join('\n;\n');
}
