// Direct manipulation on the preview, shared by the Chromium run (tests/e2e/handles.spec.js) and the
// real program with X input (tests/app/handles.test.mjs). The in-page functions take no closure:
// they are sent to the page as they are.

// Run in the page: the default project at 50 % zoom (a CSS pixel is two canvas pixels, so the even
// canvas points below are whole screen pixels) with a 7 x 7 grid (its steps, 171.43 and 90
// pixels, put neither the canvas's centre lines nor the edges below on the grid, so a position a
// guide holds differs from the one the grid snap gives); the text layers hidden (their boxes lie
// near the centre lines); shape 1 (the circle, r 150 at (-250, 50)) selected, and shape 2 made a
// square of r 100 whose right edge stands at canvas x 1000.
export function prepareScene() {
  const z = window.zanfora;
  z.el('gridDivX').value = '7';
  z.el('gridDivY').value = '7';
  for (const layer of z.state.layers) layer.visible = false;
  Object.assign(z.state.shapes[1], { type: 'rect', radius: 100, posX: 300, posY: 270 });
  z.setActiveLayer('shape', 1);
  z.setZoom(0.5, 0, 0);
  z.el('canvasContainer').scrollLeft = 0;
  z.el('canvasContainer').scrollTop = 0;
  z.drawThumbnail();
}

// Run in the page: a line of length 200 from the canvas centre, selected.
export function prepareLine() {
  const z = window.zanfora;
  z.state.shapes.push({ id: 3, type: 'line', radius: 100, angle: 0, color: '#ffffff', posX: 0, posY: 0, visible: true, thick: 6, isFront: true });
  z.setActiveLayer('shape', 3);
  z.drawThumbnail();
}

// Run in the page: the client point of canvas point [x, y].
export function clientOf([x, y]) {
  const z = window.zanfora;
  const canvas = z.el('thumbnailCanvas');
  const box = canvas.getBoundingClientRect();
  const { width, height } = { width: Number(z.el('canvasWidth').value), height: Number(z.el('canvasHeight').value) };
  return [box.left + (x * box.width) / width, box.top + (y * box.height) / height];
}

// `steps` points on the arc about `pivot` from `from`, turning counter-clockwise as seen by `degrees`.
function arc(pivot, from, degrees, steps) {
  const r = Math.hypot(from[0] - pivot[0], from[1] - pivot[1]);
  const start = Math.atan2(-(from[1] - pivot[1]), from[0] - pivot[0]);
  return Array.from({ length: steps }, (_, i) => {
    const a = start + ((degrees * Math.PI) / 180) * ((i + 1) / steps);
    return [pivot[0] + r * Math.cos(a), pivot[1] - r * Math.sin(a)];
  });
}

// Gestures in canvas points: a press, the points moved through, and the release at the last.
// The circle's anchor is at canvas (350, 265), its bottom-right corner handle at (500, 415).
export const GESTURES = {
  // Along the diagonal from the pivot, a third further out: radius 150 -> 200.
  resize: { from: [500, 415], through: [[510, 425], [530, 445], [550, 465]], radius: 200 },
  // The line's rotation handle stands 30 CSS px (60 canvas px) above the middle of its top edge
  // (700, 312); a quarter turn counter-clockwise about its start point (600, 315).
  turn: { from: [700, 252], through: arc([600, 315], [700, 252], 90, 12), angle: 90 },
  // The circle's centre to the canvas centre (600, 315): the last moves linger within reach (6 CSS
  // px, 12 canvas px) of it: the second move within reach takes it, the third keeps it there
  // while the pointer moves on, so the release leaves it there.
  centre: { from: [350, 265], through: [[450, 290], [560, 300], [596, 310], [598, 312], [600, 314]], held: [0, 0] },
  // The circle's left edge to the square's right edge (x 1000): the anchor to x 1150, posX 550.
  edge: { from: [350, 266], through: [[700, 266], [1100, 266], [1144, 266], [1146, 266], [1148, 266]], heldX: 550 },
};

// Where the grid snap puts the circle's anchor at (600, 314) on the 7 x 7 grid (3.5 steps of
// 171.43 round up; 3.49 steps of 90 down): the release of the same drag with Alt held.
export const GRID_SNAPPED_CENTRE = [86, 45];

// Run in the page: the circle's position and size, and the history length.
export function circleSummary() {
  const { state } = window.zanfora;
  const [circle] = state.shapes;
  return { posX: circle.posX, posY: circle.posY, radius: circle.radius, history: state.historyStack.length };
}
