// The keyboard shortcuts as one table of cases, run in Chromium (tests/e2e) and in the real program
// (tests/app). Every case starts on the default project just after start-up: two text layers, two
// graphic layers, text layer 1 selected at (0, -40), one snapshot.
//
// focus: the id of the element holding the keyboard focus, or null for none (the page itself).
// select: ['text'|'shape', id] clicked on its card head first (selecting records nothing).
// steps: presses in the form 'Control+Shift+z' (modifiers, then the key), or {hold, repeats}: the
//        key pressed and auto-repeated `repeats` times before one release.
// expect: the document and history afterwards; `selected` is the selected layer's kind, id, posX
//         and posY; history is the snapshot count, index the position in it.
const START = { layers: 2, shapes: 2, history: 1, index: 0, selected: ['text', 1, 0, -40] };
const after = (changes) => ({ ...START, ...changes });

export const KEYBOARD_CASES = [
  { name: 'Delete removes the selected text layer', focus: null, steps: ['Delete'],
    expect: after({ layers: 1, history: 2, index: 1, selected: ['text', 2, 0, 30] }) },
  { name: 'Backspace removes the selected graphic layer', focus: null, select: ['shape', 2], steps: ['Backspace'],
    expect: after({ shapes: 1, history: 2, index: 1, selected: ['shape', 1, -250, 50] }) },
  { name: 'the last text layer stays', focus: null, steps: ['Delete', 'Delete'],
    expect: after({ layers: 1, history: 2, index: 1, selected: ['text', 2, 0, 30] }) },
  { name: 'Delete in the file-name field edits the text', focus: 'fileName', steps: ['Delete'], expect: START },
  { name: 'Delete in a menu keeps its meaning', focus: 'presetSelect', steps: ['Delete'], expect: START },
  { name: 'a shortcut works with the focus on a button', focus: 'addLayerBtn', steps: ['Delete'],
    expect: after({ layers: 1, history: 2, index: 1, selected: ['text', 2, 0, 30] }) },
  { name: 'ArrowUp raises the layer by one pixel', focus: null, steps: ['ArrowUp'],
    expect: after({ history: 2, index: 1, selected: ['text', 1, 0, -39] }) },
  { name: 'Shift+arrows move by ten pixels', focus: null, steps: ['Shift+ArrowRight', 'Shift+ArrowDown'],
    expect: after({ history: 3, index: 2, selected: ['text', 1, 10, -50] }) },
  { name: 'an auto-repeated arrow is one snapshot', focus: null, steps: [{ hold: 'ArrowLeft', repeats: 4 }],
    expect: after({ history: 2, index: 1, selected: ['text', 1, -5, -40] }) },
  { name: 'arrows move a graphic layer', focus: null, select: ['shape', 1], steps: ['ArrowDown'],
    expect: after({ history: 2, index: 1, selected: ['shape', 1, -250, 49] }) },
  { name: 'arrows in a number field keep their meaning', focus: 'canvasWidth', steps: ['ArrowLeft'], expect: START },
  { name: 'Ctrl+Z with nothing to undo does nothing', focus: null, steps: ['Control+z'], expect: START },
  { name: 'Ctrl+Z undoes', focus: null, steps: ['Delete', 'Control+z'], expect: after({ history: 2, index: 0 }) },
  { name: 'Ctrl+Shift+Z redoes', focus: null, steps: ['Delete', 'Control+z', 'Control+Shift+z'],
    expect: after({ layers: 1, history: 2, index: 1, selected: ['text', 2, 0, 30] }) },
  { name: 'Ctrl+Y redoes', focus: null, steps: ['Delete', 'Control+z', 'Control+y'],
    expect: after({ layers: 1, history: 2, index: 1, selected: ['text', 2, 0, 30] }) },
  { name: 'Ctrl+Z in a text field is the field\'s own undo', focus: 'fileName', steps: ['Control+z'], expect: START },
  // The copy stands 20 px right of and below its original (positions are y up).
  { name: 'Ctrl+D duplicates the selected text layer', focus: null, steps: ['Control+d'],
    expect: after({ layers: 3, history: 2, index: 1, selected: ['text', 3, 20, -60] }) },
  { name: 'Ctrl+D duplicates the selected graphic layer', focus: null, select: ['shape', 2], steps: ['Control+d'],
    expect: after({ shapes: 3, history: 2, index: 1, selected: ['shape', 3, 270, -100] }) },
  // Stacking order and centring (their own table is tests/cases/arrange.mjs).
  { name: 'Ctrl+] acts with the focus on a button', focus: 'addLayerBtn', steps: ['Control+]'],
    expect: after({ history: 2, index: 1 }) },
  { name: 'Ctrl+] and Alt+H in the file-name field keep their meaning', focus: 'fileName',
    steps: ['Control+]', 'Control+Shift+[', 'Alt+h'], expect: START },
  { name: 'no shortcut acts while the shortcut list is shown', focus: null, steps: ['F1', 'Delete', 'ArrowUp'],
    expect: START, helpOpen: true },
  { name: 'Escape closes the shortcut list, then shortcuts act again', focus: null,
    steps: ['Control+/', 'Escape', 'Delete'],
    expect: after({ layers: 1, history: 2, index: 1, selected: ['text', 2, 0, 30] }), helpOpen: false },
];

// What the page holds, in the terms of `expect` (run in the page).
export function documentSummary() {
  const { state } = window.zanfora;
  const list = state.activeLayerType === 'shape' ? state.shapes : state.layers;
  const layer = list.find((entry) => entry.id === state.activeLayerId);
  return {
    layers: state.layers.length,
    shapes: state.shapes.length,
    history: state.historyStack.length,
    index: state.historyIndex,
    selected: [state.activeLayerType, state.activeLayerId, layer?.posX, layer?.posY],
  };
}
