// The fixed controls of the canvas settings and the add controls. The canvas settings have no record
// of their own: they are the texts of their fields, read where they are used.
import { drawThumbnail } from '../render/compositor.js';
import { el, markInvalid } from './dom.js';
import { COLOUR_TEXT } from '../model/record.js';
import { saveHistory, addTextLayerAction, addShapeLayerAction } from './actions.js';
import { attachPickerFaces, setUpPickerFace } from './pickerface.js';
import { toggleHelp } from './help.js';
import { IMAGE_MENU_VALUE, chooseImageFiles } from './images.js';

// A size-preset value is "width,height"; anything that does not give two non-zero numbers is no size.
export function parseSizePreset(value) {
  const [width, height] = value.split(',').map(Number);
  return width && height ? { width, height } : null;
}

function redrawAndRecord() {
  drawThumbnail();
  saveHistory();
}

function attachSizePresets() {
  const menu = el('sizePresetSelect');
  menu.addEventListener('change', () => {
    const size = menu.value ? parseSizePreset(menu.value) : null;
    if (size) {
      el('canvasWidth').value = String(size.width);
      el('canvasHeight').value = String(size.height);
      redrawAndRecord();
    }
    // The menu never shows a chosen size: the fields do.
    menu.value = '';
  });
}

function attachCanvasFields() {
  for (const id of ['canvasWidth', 'canvasHeight', 'gridDivX', 'gridDivY']) {
    el(id).addEventListener('change', redrawAndRecord);
  }
}

function attachBackground() {
  const picker = el('bgColor');
  const text = el('bgColorText');
  setUpPickerFace(picker.parentElement, picker, 'BACKGROUND COLOR');
  picker.addEventListener('input', () => {
    text.value = picker.value;
    markInvalid(text, false);
    drawThumbnail();
  });
  picker.addEventListener('change', () => saveHistory());
  text.addEventListener('change', () => {
    // A rejected entry stays in the field as typed, marked, until a valid one; the picker keeps the
    // colour of record.
    const valid = COLOUR_TEXT.test(text.value);
    markInvalid(text, !valid);
    if (!valid) return;
    picker.value = text.value.toLowerCase();
    redrawAndRecord();
  });
}

function attachAddControls() {
  el('addLayerBtn').addEventListener('click', () => addTextLayerAction());
  const menu = el('addShapeSelect');
  menu.addEventListener('change', () => {
    const kind = menu.value;
    if (!kind) return;
    // Back to "+ ADD SHAPE" at once, so the same kind can be added twice in a row.
    menu.value = '';
    if (kind === IMAGE_MENU_VALUE) chooseImageFiles();
    else addShapeLayerAction(kind);
  });
}

export function attachControls() {
  attachSizePresets();
  attachCanvasFields();
  attachBackground();
  attachAddControls();
  attachPickerFaces();
  // The shortcut list on screen: the same list as F1.
  document.getElementById('helpBtn').addEventListener('click', () => toggleHelp());
}
