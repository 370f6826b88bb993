// The keyboard shortcuts. They act only where a key has no meaning of its own: never in an editable
// field or a menu (there the keys keep their usual meaning, the fields' own text undo included) and,
// while the shortcut list is shown, only to close it.
import { state } from '../state.js';
import { nudgeLayer, selectedLayer } from '../model/document.js';
import { shortcutOf, isArrowKey } from '../model/shortcuts.js';
import { drawThumbnail } from '../render/compositor.js';
import { el } from './dom.js';
import { deleteSelectedLayer, duplicateLayerAction, saveHistory, orderLayerAction, alignLayerAction } from './actions.js';
import { renderLayerList, renderShapeList } from './cards.js';
import { saveProjectFile, chooseProjectFile } from './projectfile.js';
import { isHelpOpen, toggleHelp, closeHelp } from './help.js';
import { CHOOSER_EVENT } from './colourdialog.js';
import { stepSelected } from './handles.js';
import { zoomIn, zoomOut, zoomToFit } from './zoom.js';

// Inputs whose keys do nothing a shortcut would take; every other input edits text or a value.
const PLAIN_INPUT_TYPES = new Set(['button', 'submit', 'reset', 'checkbox', 'radio', 'color', 'file', 'image']);

export function keepsItsKeys(target) {
  if (!(target instanceof Element)) return false;
  if (target.closest('[role="menu"], [role="menubar"], [role="listbox"], [role="combobox"]')) return true;
  if (target.isContentEditable) return true;
  const tag = target.tagName;
  if (tag === 'TEXTAREA' || tag === 'SELECT') return true;
  return tag === 'INPUT' && !PLAIN_INPUT_TYPES.has(target.type);
}

// Arrow presses move the layer at once and are recorded as one change when the last arrow is let go.
const heldArrows = new Set();
let burstMoved = false;

function showPositionOnTextCard(layer) {
  const card = [...el('layerList').children].find((node) => node.dataset.id === String(layer.id));
  if (!card) return;
  const x = card.querySelector('.layer-x-input');
  const y = card.querySelector('.layer-y-input');
  if (x) x.value = String(layer.posX);
  if (y) y.value = String(layer.posY);
}

function nudge(dx, dy) {
  if (!nudgeLayer(state, dx, dy)) return;
  burstMoved = true;
  if (state.activeLayerType === 'text') showPositionOnTextCard(selectedLayer(state));
  drawThumbnail();
}

function endBurst() {
  heldArrows.clear();
  if (!burstMoved) return;
  burstMoved = false;
  renderLayerList();
  renderShapeList();
  saveHistory();
}

const COMMANDS = {
  undo: () => el('undoBtn').click(),        // a disabled button ignores the click, as it should
  redo: () => el('redoBtn').click(),
  delete: deleteSelectedLayer,
  duplicate: duplicateLayerAction,
  exportWebp: () => el('downloadWebP').click(),
  exportPng: () => el('downloadPNG').click(),
  exportJpeg: () => el('downloadJPG').click(),
  save: saveProjectFile,
  open: chooseProjectFile,
  help: toggleHelp,
  order: ({ move }) => orderLayerAction(move),
  align: ({ axis }) => alignLayerAction(axis),
  resize: ({ delta }) => stepSelected('resize', delta),
  turn: ({ delta }) => stepSelected('turn', delta),
  zoomIn,
  zoomOut,
  zoomFit: zoomToFit,
};

// The program's colour dialog is modal, but the page hears of it only through its reports: while it
// is open no shortcut acts, whatever key reaches the page.
let colourDialogOpen = false;

function onKeyDown(event) {
  // A pointer drag under way owns the layer until it is released.
  if (event.defaultPrevented || event.isComposing || colourDialogOpen || state.isDragging) return;
  const command = shortcutOf(event);
  if (!command) return;
  if (isHelpOpen()) {
    if (command.name === 'close' || command.name === 'help') {
      event.preventDefault();
      closeHelp();
    }
    return;
  }
  if (keepsItsKeys(event.target)) return;
  if (command.name === 'close') return;
  event.preventDefault();
  if (command.name === 'nudge') {
    heldArrows.add(event.key);
    nudge(command.dx, command.dy);
    return;
  }
  endBurst();
  COMMANDS[command.name](command);
}

function onKeyUp(event) {
  if (!isArrowKey(event.key) || !heldArrows.has(event.key)) return;
  heldArrows.delete(event.key);
  if (heldArrows.size === 0) endBurst();
}

export function attachKeyboard() {
  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('keyup', onKeyUp);
  // A release the page never sees (the window lost the keyboard) still ends the burst.
  window.addEventListener('blur', endBurst);
  window.addEventListener(CHOOSER_EVENT, ({ detail }) => {
    if (detail?.phase === 'open') {
      endBurst();
      colourDialogOpen = true;
    } else if (detail?.phase === 'close') {
      colourDialogOpen = false;
    }
  });
}
