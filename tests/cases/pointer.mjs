// Presses on the preview with other buttons than the primary one, as one table run in Chromium
// (tests/e2e/drag.spec.js) and in the real program with X input (tests/app/pointer.test.mjs). Each case
// starts on the default project with a redo branch (a duplicate, undone) and text layer 2 selected,
// then presses on the title (text layer 1) and moves the pointer 150 px right and 80 px down:
// with the button held (`hold`), or after a click. None of them may change anything.
export const OTHER_BUTTON_CASES = [
  { name: 'a right click, then moves', button: 'right', hold: false },
  { name: 'a middle click, then moves', button: 'middle', hold: false },
  { name: 'a held right drag', button: 'right', hold: true },
  { name: 'a held middle drag', button: 'middle', hold: true },
];

// The buttons as X numbers them.
export const X_BUTTONS = { left: 1, middle: 2, right: 3 };

export const MOVE = [150, 80];

// Run in the page: a duplicate undone leaves a redo branch; then text layer 2 is selected (which
// records nothing).
export function prepareRedoBranch() {
  const z = window.zanfora;
  z.duplicateLayerAction();
  z.restoreHistory(z.state.historyIndex - 1);
  z.setActiveLayer('text', 2);
}

// Run in the page: the centre of the title's box in client coordinates.
export function titleCentre() {
  const z = window.zanfora;
  const b = z.state.layers[0].bounds;
  const canvas = z.el('thumbnailCanvas');
  const box = canvas.getBoundingClientRect();
  const [sx, sy] = [box.width / canvas.width, box.height / canvas.height];
  return [box.left + ((b.minX + b.maxX) / 2) * sx, box.top + ((b.minY + b.maxY) / 2) * sy];
}

// Run in the page: what a stray press could change.
export function pointerSummary() {
  const { state } = window.zanfora;
  return {
    selected: [state.activeLayerType, state.activeLayerId],
    positions: state.layers.map((l) => [l.posX, l.posY]),
    history: state.historyStack.length,
    index: state.historyIndex,
    redo: !window.zanfora.el('redoBtn').disabled,
    dragging: state.isDragging,
  };
}

// What every case leaves: the state straight after prepareRedoBranch().
export const UNCHANGED = {
  selected: ['text', 2], positions: [[0, -40], [0, 30]], history: 2, index: 0, redo: true, dragging: false,
};
