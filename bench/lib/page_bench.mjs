// The page measurements, the same in every engine: `prog.run(expr)` evaluates in the page.
import { summary } from './stats.mjs';

const KINDS = ['editor', 'floor', 'rebuilt', 'straight', 'bare', 'konva'];
const js = (v) => JSON.stringify(v);

const stat = (r) => ({ ...summary(r.samples), loopMs: r.loopMs });

// Median and p95 of one draw of each contender for each scene, the contenders interleaved.
export async function composition(prog, scenes, n) {
  const out = {};
  for (const scene of scenes) {
    await prog.run(`zb.fontsFor(${js(scene)})`);
    const r = await prog.run(`zb.composeAll(${js(KINDS)}, ${js(scene)}, ${n})`);
    const row = Object.fromEntries(KINDS.map((k) => [k, stat(r[k])]));
    row.editorOverFloor = { loopMean: row.editor.loopMs / row.floor.loopMs, median: row.editor.median / row.floor.median };
    row.rebuiltOverFloor = { loopMean: row.rebuilt.loopMs / row.floor.loopMs, median: row.rebuilt.median / row.floor.median };
    out[scene.name] = row;
  }
  return out;
}

// One pointer move of a graphic-layer drag (move + redraw) against the straightforward draw of the
// same dragged frame.
export async function drag(prog, scene, n) {
  await prog.run(`zb.fontsFor(${js(scene)})`);
  return {
    editor: stat(await prog.run(`zb.drag(${js(scene)}, ${n})`)),
    straight: stat(await prog.run(`zb.dragStraight(${js(scene)}, ${Math.min(n, 60)})`)),
  };
}

export async function commit(prog, scene, sizes, iters) {
  const rows = await prog.run(`zb.commit(${js(scene)}, ${js(sizes)}, ${iters})`);
  return rows.map((r) => ({
    snapshots: r.snapshots, chars: r.chars, kept: r.kept, sameSizeOtherText: r.same,
    saveHistory: summary(r.save), saveHistoryCold: summary(r.cold), bare: summary(r.bare),
  }));
}

// Pixels of the editor against the straightforward path and the floor, one row per scene.
export async function pixels(prog, scenes) {
  const rows = [];
  for (const given of scenes) {
    const scene = given.pictures ? await prog.run(`zb.withPictures(${js(given)})`) : given;
    await prog.run(`zb.fontsFor(${js(scene)})`);
    rows.push({ scene: scene.name, ...(await prog.run(`zb.compare(${js(scene)})`)) });
  }
  return rows;
}

// NEW on projects of each size in `sizes` text layers: per click, the handler alone and the
// handler with the page laid out again.
export async function growth(prog, scene, sizes, clicks) {
  await prog.run(`zb.fontsFor(${js(scene)})`);
  const rows = await prog.run(`zb.growth(${js(scene)}, ${js(sizes)}, ${clicks})`);
  return rows.map((r) => ({
    layers: r.layers, snapshots: r.snapshots, chars: r.chars, handler: summary(r.handler), laidOut: summary(r.laidOut),
  }));
}
