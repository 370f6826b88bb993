// The editor's keyboard shortcuts as a table from key presses to commands. Pure: `press` is anything
// shaped like a KeyboardEvent ({key, code, ctrlKey, shiftKey, altKey, metaKey}).

export const NUDGE_STEP = 1;
export const NUDGE_STEP_LARGE = 10;

// Canvas directions with y up, as the layer positions are kept: ArrowUp raises the layer.
const ARROWS = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, 1], ArrowDown: [0, -1] };

// The letter a press stands for: the typed key on Latin layouts, else the physical key, so that
// Ctrl+Z stays undo on layouts whose Z key types another script.
function letterOf(press) {
  const key = String(press.key ?? '');
  if (/^[a-z]$/i.test(key)) return key.toLowerCase();
  const code = String(press.code ?? '');
  return /^Key[A-Z]$/.test(code) ? code.slice(3).toLowerCase() : '';
}

// Stacking order and alignment of the selected layer: {name: 'order', move} or {name: 'align', axis}.
// A bracket is read from the typed key (with Shift many layouts type the brace of the same key),
// else from the physical key, as the letters are.
const BRACKET_KEYS = { ']': ']', '}': ']', '[': '[', '{': '[' };
const BRACKET_CODES = { BracketRight: ']', BracketLeft: '[' };
const ALIGN_LETTERS = { h: 'horizontal', v: 'vertical' };

function arrangeShortcutOf(press, ctrl, shift, alt) {
  if (alt) {
    const axis = ctrl || shift ? undefined : ALIGN_LETTERS[letterOf(press)];
    return axis ? { name: 'align', axis } : null;
  }
  if (!ctrl) return null;
  const bracket = BRACKET_KEYS[String(press.key ?? '')] ?? BRACKET_CODES[press.code];
  if (!bracket) return null;
  const move = bracket === ']' ? (shift ? 'front' : 'forward') : (shift ? 'back' : 'backward');
  return { name: 'order', move };
}

// The preview's zoom: Ctrl with plus (typed with or without Shift, or on the keypad), minus, or 0
// for the fit.
function zoomShortcutOf(press, key) {
  if (['+', '=', ';'].includes(key) || press.code === 'NumpadAdd') return { name: 'zoomIn' };
  if (['-', '_'].includes(key) || press.code === 'NumpadSubtract') return { name: 'zoomOut' };
  if (key === '0' || press.code === 'Digit0' || press.code === 'Numpad0') return { name: 'zoomFit' };
  return null;
}

export const RESIZE_STEP = 1;
export const RESIZE_STEP_LARGE = 10;
export const TURN_KEY_STEP = 1;
export const TURN_KEY_STEP_LARGE = 15;

// The selected layer's size and turn from the keyboard: ] and [ make it larger and smaller (its
// font size or size field), . and , turn it (lines); with Shift in larger steps.
function handleShortcutOf(key, shift) {
  const size = shift ? RESIZE_STEP_LARGE : RESIZE_STEP;
  const turn = shift ? TURN_KEY_STEP_LARGE : TURN_KEY_STEP;
  if (key === ']' || key === '}') return { name: 'resize', delta: size };
  if (key === '[' || key === '{') return { name: 'resize', delta: -size };
  if (key === ',' || key === '<') return { name: 'turn', delta: turn };
  if (key === '.' || key === '>') return { name: 'turn', delta: -turn };
  return null;
}

// The command of a press, or null: {name} and, for nudges, {dx, dy} in canvas pixels (y up).
export function shortcutOf(press) {
  const ctrl = Boolean(press.ctrlKey || press.metaKey);
  const shift = Boolean(press.shiftKey);
  const alt = Boolean(press.altKey);
  const key = String(press.key ?? '');
  // The zoom goes first: on layouts whose bracket key types "+" (German), Ctrl with that key zooms,
  // as its label says, rather than reordering by the key's place.
  const zoom = ctrl && !alt ? zoomShortcutOf(press, key) : null;
  if (zoom) return zoom;
  const arranged = arrangeShortcutOf(press, ctrl, shift, alt);
  if (arranged) return arranged;
  if (alt) return null;
  const handle = ctrl ? null : handleShortcutOf(key, shift);
  if (handle) return handle;
  if (key === 'F1' && !ctrl) return { name: 'help' };
  if (ctrl) {
    if (key === '/' || press.code === 'Slash') return shift ? null : { name: 'help' };
    const letter = letterOf(press);
    if (letter === 'z') return { name: shift ? 'redo' : 'undo' };
    if (shift) return { e: { name: 'exportWebp' }, j: { name: 'exportJpeg' } }[letter] ?? null;
    return {
      y: { name: 'redo' }, d: { name: 'duplicate' }, e: { name: 'exportPng' },
      s: { name: 'save' }, o: { name: 'open' },
    }[letter] ?? null;
  }
  if (key === 'Delete' || key === 'Backspace') return shift ? null : { name: 'delete' };
  if (key === 'Escape') return { name: 'close' };
  if (key in ARROWS) {
    const step = shift ? NUDGE_STEP_LARGE : NUDGE_STEP;
    const [dx, dy] = ARROWS[key];
    return { name: 'nudge', dx: dx * step, dy: dy * step };
  }
  return null;
}

export const isArrowKey = (key) => key in ARROWS;

// The keys and their meaning, in the order the help panel and the README list them.
export const SHORTCUT_LIST = [
  ['Ctrl+Z', 'Undo'],
  ['Ctrl+Shift+Z / Ctrl+Y', 'Redo'],
  ['Delete / Backspace', 'Delete the selected layer'],
  ['Arrow keys', 'Move the selected layer by 1 px'],
  ['Shift+Arrow keys', 'Move the selected layer by 10 px'],
  ['Ctrl+D', 'Duplicate the selected layer'],
  ['Ctrl+]', 'Bring the selected layer forward (drawn over the next layer)'],
  ['Ctrl+[', 'Send the selected layer backward'],
  ['Ctrl+Shift+]', 'Bring the selected layer to the front of its list'],
  ['Ctrl+Shift+[', 'Send the selected layer to the back of its list'],
  ['Alt+H', 'Centre the selected layer horizontally on the canvas'],
  ['Alt+V', 'Centre the selected layer vertically on the canvas'],
  ['] / [', 'Make the selected layer larger / smaller by 1 (Shift: 10)'],
  ['. / ,', 'Turn the selected line clockwise / counter-clockwise by 1° (Shift: 15°)'],
  ['Ctrl+plus / Ctrl+minus', 'Zoom the preview in / out (also Ctrl+wheel over it)'],
  ['Ctrl+0', 'Fit the preview to its box'],
  ['Space+drag', 'Pan the zoomed preview'],
  ['Ctrl+V', 'Add the picture on the clipboard as an image layer'],
  ['Ctrl+Shift+E', 'Export WebP'],
  ['Ctrl+E', 'Export PNG'],
  ['Ctrl+Shift+J', 'Export JPG'],
  ['Ctrl+S', 'Save the project as a .zanfora file in Downloads'],
  ['Ctrl+O', 'Open a .zanfora project file (or drop one on the window)'],
  ['F1 / Ctrl+/', 'Show or hide this list'],
  ['Escape', 'Close this list'],
];
