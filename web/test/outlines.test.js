import { test } from 'node:test';
import assert from 'node:assert/strict';
import { outlineOf, fillsOf, SEGMENTS } from '../src/render/outlines.js';
import { fontString, layoutText, boundsOf, textGuideBox } from '../src/render/text.js';

const near = (actual, expected, message) => {
  assert.equal(actual.length, expected.length, message);
  actual.forEach((p, i) => {
    assert.ok(Math.abs(p[0] - expected[i][0]) < 1e-9 && Math.abs(p[1] - expected[i][1]) < 1e-9,
      `${message}: vertex ${i} is ${p}, expected ${expected[i]}`);
  });
};
const shape = (type, extra = {}) => ({ type, radius: 100, posX: 0, posY: 0, visible: true, isFront: false, ...extra });

test('the star points down: outer vertex straight below, inner vertex straight above', () => {
  const { points } = outlineOf(shape('star'));
  assert.equal(points.length, 10);
  near([points[0], points[5]], [[0, -100], [0, 40]], 'star');
  const outerAngles = points.filter((_, j) => j % 2 === 0).map(([x, y]) => Math.round((Math.atan2(y, x) * 180) / Math.PI));
  assert.deepEqual(outerAngles, [-90, -18, 54, 126, -162]);
});

test('the triangle anchor lies halfway between apex and base', () => {
  const h = 100 * Math.sqrt(3);
  near(outlineOf(shape('triangle')).points, [[0, h / 2], [-100, -h / 2], [100, -h / 2]], 'triangle');
});

test('a line starts at its anchor; thickness 5 when missing or 0; only lines turn', () => {
  const cases = [
    [{ thick: 2, angle: 90 }, 2, Math.PI / 2],
    [{ thick: 0 }, 5, 0],
    [{}, 5, 0],
    [{ thick: 6, angle: -45 }, 6, -Math.PI / 4],
  ];
  for (const [extra, t, rotation] of cases) {
    const outline = outlineOf(shape('line', { radius: 150, ...extra }));
    near(outline.points, [[0, -t / 2], [300, -t / 2], [300, t / 2], [0, t / 2]], JSON.stringify(extra));
    assert.equal(outline.rotation, rotation);
  }
  for (const type of ['circle', 'rect', 'triangle', 'ring', 'star', 'sector']) {
    assert.equal(outlineOf(shape(type, { angle: 30 })).rotation, 0, type);
  }
});

test('discs, sectors, squares and rings', () => {
  assert.deepEqual(outlineOf(shape('circle')), { kind: 'fan', radius: 100, start: 0, sweep: 2 * Math.PI, segments: SEGMENTS, rotation: 0 });
  assert.equal(outlineOf(shape('sector', { angle: -90 })).sweep, -Math.PI / 2);
  assert.equal(outlineOf(shape('sector')).sweep, 0, 'a missing angle sweeps nothing');
  assert.equal(outlineOf(shape('sector', { angle: 720 })).sweep, 4 * Math.PI, 'not clamped');
  assert.deepEqual(outlineOf(shape('rect', { radius: 30 })), { kind: 'plane', width: 60, height: 60, rotation: 0 });
  assert.deepEqual(outlineOf(shape('ring')), { kind: 'ring', inner: 50, outer: 100, segments: SEGMENTS, rotation: 0 });
  assert.equal(outlineOf(shape('hexagon')), null);
});

test('2D fills: one fan per turn of sweep, so overlapping turns blend again', () => {
  const runs = (angle) => fillsOf(outlineOf(shape('sector', { angle })));
  assert.equal(runs(90).length, 1);
  assert.equal(runs(360).length, 1);
  assert.equal(runs(720).length, 2);
  const [first, second] = runs(540).map((fill) => fill.polygons[0].length - 2);
  assert.equal(first + second, SEGMENTS, 'every triangle drawn once');
  assert.ok(first * (540 / SEGMENTS) <= 360 && second * (540 / SEGMENTS) <= 360);
  near(runs(-90)[0].polygons[0].slice(0, 2), [[0, 0], [100, 0]], 'fan starts at the anchor, then angle 0');
  const ring = fillsOf(outlineOf(shape('ring')))[0];
  assert.equal(ring.rule, 'evenodd');
  assert.deepEqual(ring.polygons.map((p) => p.length), [SEGMENTS + 1, SEGMENTS + 1]);
});

test('font string order', () => {
  const layer = { fontSize: 80, fontFamily: "'Oswald', sans-serif" };
  const cases = [
    [{ isItalic: true, isBold: true }, "italic bold 80px 'Oswald', sans-serif"],
    [{ isBold: true }, "bold 80px 'Oswald', sans-serif"],
    [{ isItalic: true }, "italic 80px 'Oswald', sans-serif"],
    [{}, "80px 'Oswald', sans-serif"],
  ];
  for (const [flags, font] of cases) assert.equal(fontString({ ...layer, ...flags }), font);
});

test('text layout: line slots, underline, bounds and guide', () => {
  const layer = { text: 'ab\n', fontSize: 20, posX: 0, posY: 0 };
  const layout = layoutText(layer, 1200, 630);
  assert.equal(layout.lines.length, 2, 'a trailing line feed adds an empty slot');
  assert.equal(layout.totalHeight, 52);
  assert.deepEqual(layout.lines.map((l) => l.y), [302, 328]);
  assert.ok(layout.lines[0].y < layout.baseY, 'the letters sit above the anchor');
  assert.equal(layout.underlineWidth, 1.5);
  const big = layoutText({ ...layer, fontSize: 80 }, 1200, 630);
  assert.ok(Math.abs(big.underlineWidth - 3.2) < 1e-12);
  assert.equal(big.underlineOffset, 32);
  const odd = layoutText({ text: 'x', fontSize: 10, posX: 0, posY: 5 }, 1201, 631);
  assert.deepEqual([odd.baseX, odd.baseY], [600.5, 310.5]);
  const bounds = boundsOf(layout, 40);
  assert.deepEqual(bounds, { minX: 580, maxX: 620, minY: 289, maxY: 341 });
  assert.deepEqual(textGuideBox(bounds), { x: 570, y: 284, w: 60, h: 62 });
});

test('2D fills of squares, rings, paths and an outline of no known kind', () => {
  const shape = (type, extra = {}) => ({ type, radius: 10, posX: 0, posY: 0, ...extra });
  assert.deepEqual(fillsOf(outlineOf(shape('rect'))),
    [{ polygons: [[[-10, -10], [10, -10], [10, 10], [-10, 10]]], rule: 'nonzero' }]);
  const [ring] = fillsOf(outlineOf(shape('ring')));
  assert.equal(ring.rule, 'evenodd');
  assert.deepEqual(ring.polygons.map((p) => [p.length, Math.hypot(...p[0])]), [[SEGMENTS + 1, 10], [SEGMENTS + 1, 5]]);
  const triangle = outlineOf(shape('triangle'));
  assert.deepEqual(fillsOf(triangle), [{ polygons: [triangle.points], rule: 'nonzero' }]);
  // The star alternates outer and inner vertices, the inner ones at 0.4 of the radius.
  const star = outlineOf(shape('star')).points.map((p) => Math.round(Math.hypot(...p) * 1000) / 1000);
  assert.deepEqual(star, star.map((_, j) => (j % 2 === 0 ? 10 : 4)));
  assert.deepEqual(fillsOf({ kind: 'unknown' }), []);
});
