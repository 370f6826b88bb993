// The page's controls, looked up once at start-up, and the canvas-settings fields read as texts.

// Every element the page script addresses by id.
export const CONTROL_IDS = [
  'presetSelect', 'sizePresetSelect', 'canvasWidth', 'canvasHeight', 'bgColor', 'bgColorText',
  'gridDivX', 'gridDivY', 'undoBtn', 'redoBtn', 'addLayerBtn', 'layerList', 'addShapeSelect',
  'shapeList', 'fileName', 'downloadWebP', 'downloadPNG', 'downloadJPG', 'exportLimit', 'exportLimitKB', 'resetBtn', 'canvasContainer',
  'thumbnailCanvas', 'threeCanvas', 'previewPane',
];

// The looked-up elements, both as properties (`el.canvasWidth`) and through a call (`el('canvasWidth')`).
export const el = (id) => el[id];

export function lookUpControls() {
  for (const id of CONTROL_IDS) el[id] = document.getElementById(id);
  return el;
}

// The canvas settings have no record of their own: they are what their fields hold right now.
export function readFields() {
  return {
    canvasWidth: el.canvasWidth.value,
    canvasHeight: el.canvasHeight.value,
    bgColor: el.bgColor.value,
    gridDivX: el.gridDivX.value,
    gridDivY: el.gridDivY.value,
    fileName: el.fileName.value,
  };
}

// Puts canvas settings (texts) into their fields; the colour goes to the picker and its text partner.
export function writeCanvasFields(values) {
  el.canvasWidth.value = values.canvasWidth;
  el.canvasHeight.value = values.canvasHeight;
  el.bgColor.value = values.bgColor;
  el.bgColorText.value = values.bgColor;
  markInvalid(el.bgColorText, false);
  el.gridDivX.value = values.gridDivX;
  el.gridDivY.value = values.gridDivY;
}

// A field whose entry was rejected: announced as invalid, its frame (the row around it) in the
// page's error colour, until `invalid` is false again.
export function markInvalid(input, invalid) {
  if (invalid) input.setAttribute('aria-invalid', 'true');
  else input.removeAttribute('aria-invalid');
  input.parentElement.classList.toggle('!border-red-500', invalid);
}
