// The outline of each graphic-layer kind, relative to the layer's anchor, in scene units (one canvas
// pixel each) with y up. One description per kind feeds both the three.js meshes and the 2D-canvas
// drawing used where WebGL is unavailable, so the two cannot drift apart. An image layer has no
// outline (it is drawn as a picture between the GL runs) but it has a box, its drawn one.
import { isImageLayer, imageExtent } from '../model/imagebox.js';

export const SEGMENTS = 64;
export const OPACITY = 0.85;
const TURN = 2 * Math.PI;
const DEGREE = Math.PI / 180;

// Point lists of the kinds drawn as filled outlines, counter-clockwise with y up.
function trianglePoints(r) {
  const h = r * Math.sqrt(3);
  return [[0, h / 2], [-r, -h / 2], [r, -h / 2]];
}

// Vertex j at angle j*36 deg - 90 deg: the first one lies straight below the anchor, so the star
// points down.
function starPoints(r) {
  const points = [];
  for (let j = 0; j < 10; j += 1) {
    const distance = j % 2 === 0 ? r : 0.4 * r;
    const angle = (j * Math.PI) / 5 - Math.PI / 2;
    points.push([distance * Math.cos(angle), distance * Math.sin(angle)]);
  }
  return points;
}

// A line starts at its anchor and runs 2r to the right; a missing or zero thickness is 5.
function linePoints(r, thick) {
  const t = thick || 5;
  return [[0, -t / 2], [2 * r, -t / 2], [2 * r, t / 2], [0, t / 2]];
}

// The description of one layer's outline, or null for a kind that draws nothing.
//   {kind: 'fan', radius, start, sweep, segments}  disc or sector (a triangle fan around the anchor)
//   {kind: 'plane', width, height}                 upright rectangle centred on the anchor
//   {kind: 'ring', inner, outer, segments}         annulus
//   {kind: 'path', points}                         filled closed path
// `rotation` (radians, counter-clockwise) turns the whole outline about the anchor.
export function outlineOf(shape) {
  const r = shape.radius;
  let outline;
  switch (shape.type) {
    case 'circle': outline = { kind: 'fan', radius: r, start: 0, sweep: TURN, segments: SEGMENTS }; break;
    // The sweep is taken as it is: negative sweeps run clockwise, sweeps past a full turn overlap.
    case 'sector': outline = { kind: 'fan', radius: r, start: 0, sweep: (shape.angle || 0) * DEGREE, segments: SEGMENTS }; break;
    case 'rect': outline = { kind: 'plane', width: 2 * r, height: 2 * r }; break;
    case 'ring': outline = { kind: 'ring', inner: 0.5 * r, outer: r, segments: SEGMENTS }; break;
    case 'triangle': outline = { kind: 'path', points: trianglePoints(r) }; break;
    case 'star': outline = { kind: 'path', points: starPoints(r) }; break;
    case 'line': outline = { kind: 'path', points: linePoints(r, shape.thick) }; break;
    default: return null;
  }
  outline.rotation = shape.type === 'line' && shape.angle ? shape.angle * DEGREE : 0;
  return outline;
}

function arcPoints(radius, start, sweep, segments) {
  const points = [];
  for (let s = 0; s <= segments; s += 1) {
    const angle = start + (s / segments) * sweep;
    points.push([radius * Math.cos(angle), radius * Math.sin(angle)]);
  }
  return points;
}

// The outline as polygons for a 2D canvas, with the same vertices as the three.js geometry.
// Result: a list of fills, each {polygons, rule}; fills are blended one after the other. A mesh blends
// every one of its triangles by itself, so where a sector sweeps past a full turn its overlapping
// triangles cover the disc more than once; a fan is therefore cut into runs of at most one turn,
// each filled on its own, so every pixel is blended as many times as triangles cover it.
export function fillsOf(outline) {
  switch (outline.kind) {
    case 'fan': {
      const { radius, start, sweep, segments } = outline;
      const rim = arcPoints(radius, start, sweep, segments);
      const step = Math.abs(sweep) / segments;
      const perRun = step > 0 ? Math.max(1, Math.floor(TURN / step + 1e-9)) : segments;
      const fills = [];
      for (let first = 0; first < segments; first += perRun) {
        const run = rim.slice(first, Math.min(segments, first + perRun) + 1);
        fills.push({ polygons: [[[0, 0], ...run]], rule: 'nonzero' });
      }
      return fills;
    }
    case 'plane': {
      const w = outline.width / 2;
      const h = outline.height / 2;
      return [{ polygons: [[[-w, -h], [w, -h], [w, h], [-w, h]]], rule: 'nonzero' }];
    }
    case 'ring': {
      const outer = arcPoints(outline.outer, 0, TURN, outline.segments);
      const inner = arcPoints(outline.inner, 0, TURN, outline.segments);
      return [{ polygons: [outer, inner], rule: 'evenodd' }];
    }
    case 'path':
      return [{ polygons: [outline.points], rule: 'nonzero' }];
    default:
      return [];
  }
}

// The box the outline covers, relative to the anchor, y up ({minX, maxX, minY, maxY} in canvas
// pixels), turned as drawn; null for a kind that draws nothing. Taken from the drawn vertices, so a
// star's box is that of its points and a sector's includes its centre; an image's is its drawn box.
export function outlineExtent(shape) {
  if (isImageLayer(shape)) return imageExtent(shape);
  const outline = outlineOf(shape);
  if (!outline) return null;
  const cos = Math.cos(outline.rotation);
  const sin = Math.sin(outline.rotation);
  const extent = { minX: Infinity, maxX: -Infinity, minY: Infinity, maxY: -Infinity };
  for (const { polygons } of fillsOf(outline)) {
    for (const [px, py] of polygons.flat()) {
      const x = px * cos - py * sin;
      const y = px * sin + py * cos;
      extent.minX = Math.min(extent.minX, x);
      extent.maxX = Math.max(extent.maxX, x);
      extent.minY = Math.min(extent.minY, y);
      extent.maxY = Math.max(extent.maxY, y);
    }
  }
  return extent;
}
