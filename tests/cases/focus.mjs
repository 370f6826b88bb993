// The column for a keyboard-only user, as one set of cases run in Chromium (tests/e2e/focus.spec.js)
// and in the real program with X key presses (tests/app/focus.test.mjs). Every case starts on the
// default project just after start-up (two text layers, two graphic layers, text layer 1 selected)
// with one change recorded, so that UNDO takes part in the tab order too.
//
// A focus stop is named by the element's id, or, on a card, by "text N class" / "shape N class":
// the list, the card's 1-based position and the control's class.

const TEXT_CARD = ['card-head', 'layer-visibility-btn', 'layer-delete-btn', 'layer-text-input', 'layer-font-select',
  'layer-size-input', 'layer-color-face', 'layer-bold-check', 'layer-italic-check', 'layer-underline-check',
  'layer-x-input', 'layer-y-input', 'layer-stroke-face', 'layer-stroke-width', 'layer-shadow-check', 'layer-shadow-face',
  'layer-plate-check', 'layer-plate-face'];
const SHAPE_CARD = ['card-head', 'shape-type-select', 'shape-visibility-btn', 'shape-delete-btn', 'shape-color-face',
  'shape-r-input', 'shape-front-check', 'shape-x-input', 'shape-y-input'];
const card = (kind, position, controls) => controls.map((control) => `${kind} ${position} ${control}`);

// Tab from nothing focused, through the whole column, top to bottom and left to right.
export const TAB_ORDER = [
  'helpBtn', 'presetSelect', 'sizePresetSelect', 'canvasWidth', 'canvasHeight', 'bgColorFace', 'bgColorText',
  'gridDivX', 'gridDivY', 'undoBtn', 'addLayerBtn',
  ...card('text', 1, TEXT_CARD), ...card('text', 2, TEXT_CARD),
  'addShapeSelect',
  ...card('shape', 1, SHAPE_CARD), ...card('shape', 2, SHAPE_CARD),
  'fileName', 'downloadWebP', 'downloadPNG', 'downloadJPG', 'exportLimit', 'resetBtn',
];

// Keys on a focused card head (or a control of it), then shortcuts with the focus where the keys
// left it. focus: the stop focused first; keys: presses in the form 'Control+d' (' ' is Space);
// expect: the document afterwards in the terms of documentSummary of tests/cases/keyboard.mjs (where
// `selected` is shorter, only that much of it: where a copy lands is no concern here), and the stop
// that has the focus at the end.
export const HEAD_CASES = [
  { name: 'Enter on a head selects its layer; arrows then move it and the head keeps the focus',
    focus: 'text 2 card-head', keys: ['Enter', 'ArrowUp', 'Shift+ArrowRight'],
    expect: { layers: 2, shapes: 2, history: 4, index: 3, selected: ['text', 2, 10, 31] }, focused: 'text 2 card-head' },
  { name: 'Space on a graphic head selects it; Ctrl+D duplicates it and the head keeps the focus',
    focus: 'shape 2 card-head', keys: [' ', 'Control+d'],
    expect: { layers: 2, shapes: 3, history: 3, index: 2, selected: ['shape', 3] }, focused: 'shape 2 card-head' },
  { name: 'Delete on a focused head removes its layer; the focus goes to the head of the one selected then',
    focus: 'shape 2 card-head', keys: [' ', 'Delete'],
    expect: { layers: 2, shapes: 1, history: 3, index: 2, selected: ['shape', 1, -250, 50] }, focused: 'shape 1 card-head' },
  { name: 'Enter on a head\'s visibility button hides the layer and does not select it; the button keeps the focus',
    focus: 'text 2 layer-visibility-btn', keys: ['Enter'],
    expect: { layers: 2, shapes: 2, history: 3, index: 2, selected: ['text', 1, 0, -40] }, focused: 'text 2 layer-visibility-btn' },
  { name: 'a head that only has the focus selects nothing: arrows move the selected layer',
    focus: 'shape 1 card-head', keys: ['ArrowDown'],
    expect: { layers: 2, shapes: 2, history: 3, index: 2, selected: ['text', 1, 0, -41] }, focused: 'shape 1 card-head' },
];

// The edge of a swatch, light and dark: it stands off both the default background colour (#0f172a)
// and the fields around the pickers.
export const SWATCH_EDGE = { light: [0x64, 0x74, 0x8b], dark: [0x94, 0xa3, 0xb8] };
export const FOCUS_RING = [0x3b, 0x82, 0xf6];

// Run in the page. The start of every case: one change recorded, nothing focused.
export function startCase() {
  window.zanfora.saveHistory();
  document.activeElement?.blur();
}

// Run in the page: the name of the focused stop, and its box with the box of the stop before it
// measured now (lists scroll to show the focused control, so both are read at the same moment).
export function focusedStop() {
  const active = document.activeElement;
  const name = (node) => {
    if (!node || node === document.body) return null;
    if (node.id) return node.id;
    const cardNode = node.closest('.layer-card');
    if (!cardNode) return node.tagName;
    const kind = cardNode.parentElement.id === 'shapeList' ? 'shape' : 'text';
    return `${kind} ${[...cardNode.parentElement.children].indexOf(cardNode) + 1} ${node.classList[0]}`;
  };
  const box = (node) => {
    const r = node.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
  };
  const before = window.__lastStop;
  window.__lastStop = active;
  return { stop: name(active), box: box(active), before: before?.isConnected ? box(before) : null };
}

// Run in the page: focuses a stop by its name.
export function focusStop(stop) {
  const [kind, position, control] = stop.split(' ');
  const node = control === undefined ? document.getElementById(kind)
    : document.getElementById(kind === 'shape' ? 'shapeList' : 'layerList').children[Number(position) - 1]
      .getElementsByClassName(control)[0];
  node.focus();
}

// Whether `box` comes after `before` in reading order: on the same row and not to its left (a head's
// buttons lie inside the head), or below it.
export function readsAfter(before, box) {
  const sameRow = box.top < before.bottom - 1 && box.bottom > before.top + 1;
  return (sameRow && box.left >= before.left - 1) || box.top >= before.bottom - 1;
}

// Run in the page: how far the FRONT badge of any graphic card, and any card's content, reaches past
// its card's inner edge (0 when everything fits).
export function cardOverflow() {
  let worst = 0;
  for (const node of document.querySelectorAll('#shapeList .layer-card')) {
    const inner = node.getBoundingClientRect().right - parseFloat(getComputedStyle(node).borderRightWidth);
    const badge = node.querySelector('.shape-front-check').parentElement.getBoundingClientRect();
    worst = Math.max(worst, badge.right - inner, node.scrollWidth - node.clientWidth);
  }
  return worst;
}

// Run in the page: the selected layer's card lies inside the visible part of its list and of the
// control column.
export function selectedCardInView() {
  const { state, el } = window.zanfora;
  const shapes = state.activeLayerType === 'shape';
  const list = el(shapes ? 'shapeList' : 'layerList');
  const node = list.children[(shapes ? state.shapes : state.layers).findIndex((l) => l.id === state.activeLayerId)];
  const box = node.getBoundingClientRect();
  const inside = (scroller) => {
    const top = scroller.getBoundingClientRect().top + scroller.clientTop;
    return box.top >= top - 0.5 && box.bottom <= top + scroller.clientHeight + 0.5;
  };
  return inside(list) && inside(document.getElementById('controlPanel'));
}

// Counts the pixels of `rgb(x, y)` inside `box` that are within `tolerance` of `colour`.
export function countColour(rgb, box, colour, tolerance = 12) {
  let count = 0;
  for (let y = Math.round(box.top); y < Math.round(box.bottom); y += 1) {
    for (let x = Math.round(box.left); x < Math.round(box.right); x += 1) {
      const seen = rgb(x, y);
      if (seen.every((value, i) => Math.abs(value - colour[i]) <= tolerance)) count += 1;
    }
  }
  return count;
}

// The part of a documentSummary that a case's `expect` speaks of.
export const summaryAsExpected = (seen, expected) => ({ ...seen, selected: seen.selected.slice(0, expected.selected.length) });
