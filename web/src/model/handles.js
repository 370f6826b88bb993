// The selection frame of a layer and its handles: where they stand, which one a press hits, and what
// dragging one does to the layer. Frames are in canvas pixels (origin top-left, y down); sizes given
// in screen (CSS) pixels are turned into canvas pixels by `pxPerCanvas`, the displayed CSS pixels per
// canvas pixel, so the handles keep their size on the screen at every zoom.
import { roundHalfUp } from './numbers.js';
import { drawnHeight, imageTurn } from './imagebox.js';
import { MAX_DRAWN_WIDTH } from './images.js';

// Every handle answers in a square of this many CSS pixels (fit for a finger or a pen).
export const HANDLE_HIT = 24;
// The rotation handle stands this many CSS pixels outside the middle of the frame's top edge.
export const ROTATE_REACH = 30;
// Shift while turning steps the angle by this many degrees.
export const TURN_STEP = 15;

const DEGREE = Math.PI / 180;

// The anchor of a layer on the canvas: posX right of the centre, posY above it.
export const anchorOf = (layer, canvas) => ({
  x: canvas.width / 2 + (layer.posX || 0),
  y: canvas.height / 2 - (layer.posY || 0),
});

// The box of a sector's fan (the anchor and its arc from 0 to the sweep), y up: the arc's ends and
// every quarter turn the arc passes.
function sectorBox(r, sweepDegrees) {
  const sweep = sweepDegrees * DEGREE;
  if (!Number.isFinite(sweep) || Math.abs(sweep) >= 2 * Math.PI) return { minX: -r, maxX: r, minY: -r, maxY: r };
  const [from, to] = sweep < 0 ? [sweep, 0] : [0, sweep];
  const points = [[0, 0], [r * Math.cos(from), r * Math.sin(from)], [r * Math.cos(to), r * Math.sin(to)]];
  for (let k = Math.ceil(from / (Math.PI / 2)); k * (Math.PI / 2) <= to; k += 1) {
    points.push([r * Math.cos(k * (Math.PI / 2)), r * Math.sin(k * (Math.PI / 2))]);
  }
  return boxOfPoints(points);
}

function boxOfPoints(points) {
  const xs = points.map((p) => p[0]);
  const ys = points.map((p) => p[1]);
  return { minX: Math.min(...xs), maxX: Math.max(...xs), minY: Math.min(...ys), maxY: Math.max(...ys) };
}

// A box given with y up, as the outlines are described, turned to y down.
const flipped = (box) => ({ minX: box.minX, maxX: box.maxX, minY: -box.maxY, maxY: -box.minY });

// The unturned box of each graphic kind around its anchor, y up, as its outline reaches: the star's
// five points lie at 90 deg + multiples of 72 deg, the triangle's apex r*sqrt(3)/2 above the anchor.
const SHAPE_BOXES = {
  circle: (s) => ({ minX: -s.radius, maxX: s.radius, minY: -s.radius, maxY: s.radius }),
  rect: (s) => ({ minX: -s.radius, maxX: s.radius, minY: -s.radius, maxY: s.radius }),
  ring: (s) => ({ minX: -s.radius, maxX: s.radius, minY: -s.radius, maxY: s.radius }),
  triangle: (s) => {
    const h = (s.radius * Math.sqrt(3)) / 2;
    return { minX: -s.radius, maxX: s.radius, minY: -h, maxY: h };
  },
  star: (s) => ({
    minX: -s.radius * Math.cos(18 * DEGREE), maxX: s.radius * Math.cos(18 * DEGREE),
    minY: -s.radius, maxY: s.radius * Math.sin(54 * DEGREE),
  }),
  sector: (s) => sectorBox(s.radius, s.angle || 0),
  line: (s) => {
    const t = s.thick || 5;
    return { minX: 0, maxX: 2 * s.radius, minY: -t / 2, maxY: t / 2 };
  },
};

// A frame: the pivot (cx, cy) in canvas pixels, the unturned box around it (y down) and the turn in
// radians (counter-clockwise as seen). Null for a layer that has none to show.
function textFrame(layer, canvas) {
  const b = layer.bounds;
  if (!b) return null;
  const { x, y } = anchorOf(layer, canvas);
  return { cx: x, cy: y, box: { minX: b.minX - x, maxX: b.maxX - x, minY: b.minY - y, maxY: b.maxY - y }, turn: 0 };
}

function shapeFrame(layer, canvas) {
  const boxOf = SHAPE_BOXES[layer.type];
  if (!boxOf || !(layer.radius > 0)) return null;
  const { x, y } = anchorOf(layer, canvas);
  const turn = layer.type === 'line' ? (layer.angle || 0) * DEGREE : 0;
  return { cx: x, cy: y, box: flipped(boxOf(layer)), turn };
}

// An image layer's frame: its drawn box about its anchor, turned with it.
function imageFrame(layer, canvas) {
  if (!(layer.width > 0) || !(layer.naturalWidth > 0) || !(layer.naturalHeight > 0)) return null;
  const { x, y } = anchorOf(layer, canvas);
  const w = layer.width / 2;
  const h = drawnHeight(layer) / 2;
  return { cx: x, cy: y, box: { minX: -w, maxX: w, minY: -h, maxY: h }, turn: imageTurn(layer) };
}

// What the handles of each kind of layer change. `size`: the field the corners scale (aspect kept,
// whole numbers of at least `minSize`); `turn`: the field in degrees the rotation handle sets, or
// null for kinds that do not turn. A new kind joins with one entry (its frame and its fields).
export const HANDLE_RULES = {
  text: { frame: textFrame, size: 'fontSize', minSize: 1, turn: null },
  shape: { frame: shapeFrame, size: 'radius', minSize: 1, turn: null },
  line: { frame: shapeFrame, size: 'radius', minSize: 1, turn: 'angle' },
  image: { frame: imageFrame, size: 'width', minSize: 1, maxSize: MAX_DRAWN_WIDTH, turn: 'rotation' },
};

// The rule of a layer of kind `type` ("text" or "shape"): a graphic layer's own kind where it has
// an entry of its own, else the graphic layers' common one.
export function ruleOf(type, layer) {
  if (type === 'text') return HANDLE_RULES.text;
  return Object.hasOwn(HANDLE_RULES, layer.type) ? HANDLE_RULES[layer.type] : HANDLE_RULES.shape;
}

export function frameOf(type, layer, canvas) {
  if (!layer || !layer.visible) return null;
  return ruleOf(type, layer).frame(layer, canvas);
}

// A point of the frame's own box on the canvas: turned about the pivot, y down.
export function framePoint(frame, x, y) {
  const c = Math.cos(frame.turn);
  const s = Math.sin(frame.turn);
  return { x: frame.cx + x * c + y * s, y: frame.cy - x * s + y * c };
}

// The corners, clockwise on the screen from the top left of the unturned box.
export function cornersOf(frame) {
  const { minX, maxX, minY, maxY } = frame.box;
  return [[minX, minY], [maxX, minY], [maxX, maxY], [minX, maxY]].map(([x, y]) => framePoint(frame, x, y));
}

// The canvas box that holds the whole turned frame.
export function frameExtent(frame) {
  const corners = cornersOf(frame);
  return boxOfPoints(corners.map((p) => [p.x, p.y]));
}

const CORNER_NAMES = ['nw', 'ne', 'se', 'sw'];
const RESIZE_CURSORS = ['ew-resize', 'nwse-resize', 'ns-resize', 'nesw-resize'];

// The two-headed arrow nearest to the corner's direction from the pivot as seen on the screen.
function resizeCursor(frame, corner) {
  const degrees = (Math.atan2(corner.y - frame.cy, corner.x - frame.cx) / DEGREE + 360) % 180;
  return RESIZE_CURSORS[Math.round(degrees / 45) % 4];
}

// The handles of a frame: the four corners (resize) and, for kinds that turn, the rotation handle.
// Each {name, action: 'resize' | 'turn', x, y, cursor} in canvas pixels; `from` on the rotation
// handle is the middle of the top edge it hangs from.
export function handlesOf(frame, rule, pxPerCanvas) {
  const handles = cornersOf(frame).map((corner, i) => ({
    name: CORNER_NAMES[i], action: 'resize', x: corner.x, y: corner.y, cursor: resizeCursor(frame, corner),
  }));
  if (rule.turn) {
    const { minX, maxX, minY } = frame.box;
    const middle = (minX + maxX) / 2;
    const from = framePoint(frame, middle, minY);
    const at = framePoint(frame, middle, minY - ROTATE_REACH / pxPerCanvas);
    handles.push({ name: 'turn', action: 'turn', x: at.x, y: at.y, cursor: 'grab', from });
  }
  return handles;
}

// The handle whose square holds the canvas point (x, y), the nearest where squares overlap; or null.
export function hitHandle(handles, x, y, pxPerCanvas) {
  const reach = HANDLE_HIT / 2 / pxPerCanvas;
  let best = null;
  let bestDistance = Infinity;
  for (const handle of handles) {
    const dx = Math.abs(x - handle.x);
    const dy = Math.abs(y - handle.y);
    if (dx > reach || dy > reach) continue;
    const distance = Math.hypot(dx, dy);
    if (distance < bestDistance) {
      best = handle;
      bestDistance = distance;
    }
  }
  return best;
}

// The size after dragging a corner from `press` to `point` (canvas pixels): the size scaled by how
// far the pointer has come along the line from the pivot through the press, so the aspect stays and
// the press itself changes nothing. Whole numbers, never below `minSize`.
export function resizedSize(startSize, pivot, press, point, minSize = 1) {
  const ax = press.x - pivot.x;
  const ay = press.y - pivot.y;
  const length = ax * ax + ay * ay;
  if (!(length > 0)) return startSize;
  const factor = ((point.x - pivot.x) * ax + (point.y - pivot.y) * ay) / length;
  return Math.max(minSize, roundHalfUp(startSize * factor));
}

// The angle (degrees, counter-clockwise as seen, 0 <= angle < 360) after turning the rotation handle
// from `press` to `point` about the pivot; whole degrees, or whole multiples of `step` when given.
export function turnedAngle(startAngle, pivot, press, point, step = 0) {
  const seen = (p) => Math.atan2(-(p.y - pivot.y), p.x - pivot.x);
  let angle = (startAngle || 0) + (seen(point) - seen(press)) / DEGREE;
  angle = step > 0 ? Math.round(angle / step) * step : roundHalfUp(angle);
  return ((angle % 360) + 360) % 360;
}

// A size changed from the keyboard: `delta` whole units, never below the rule's minimum.
export function steppedSize(size, delta, minSize = 1, maxSize = Infinity) {
  return Math.min(maxSize, Math.max(minSize, roundHalfUp((Number(size) || 0) + delta)));
}
