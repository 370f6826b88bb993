// The design-preset menu: the catalogue, its entries, and applying a preset as one recorded change.
import { state } from '../state.js';
import { buildPresets, presetLabel } from '../model/presets.js';
import { deepCopy } from '../model/document.js';
import { drawThumbnail } from '../render/compositor.js';
import { el, writeCanvasFields } from './dom.js';
import { renderLayerList, renderShapeList } from './cards.js';
import { saveHistory } from './actions.js';
import { revealSelectedCard } from './reveal.js';

const APPLY_QUESTION = 'プリセットを適用しますか？現在の編集内容は上書きされます。';

let presets = [];

// The year is taken now, once: a page left open over New Year keeps the old one until reloaded.
export function buildPresetCatalogue() {
  presets = buildPresets(new Date().getFullYear());
  const menu = el('presetSelect');
  presets.forEach((preset, index) => {
    const entry = document.createElement('option');
    entry.value = String(index);
    entry.textContent = presetLabel(preset, index);
    menu.append(entry);
  });
}

export function attachPresetMenu() {
  const menu = el('presetSelect');
  menu.addEventListener('change', () => {
    const preset = presets[Number.parseInt(menu.value, 10)];
    if (!preset) return;
    if (!window.confirm(APPLY_QUESTION)) {
      menu.value = '';
      return;
    }
    applyPreset(preset);
    // The menu keeps showing the applied preset.
  });
}

function applyPreset(preset) {
  // Copies, so that edits never reach the catalogue and the same preset can be applied afresh.
  state.layers = deepCopy(preset.layers);
  state.shapes = deepCopy(preset.shapes);
  writeCanvasFields({
    canvasWidth: String(preset.canvasWidth),
    canvasHeight: String(preset.canvasHeight),
    bgColor: preset.bgColor,
    gridDivX: String(preset.gridDivX),
    gridDivY: String(preset.gridDivY),
  });
  state.activeLayerType = 'text';
  state.activeLayerId = state.layers[0].id;
  renderLayerList();
  renderShapeList();
  revealSelectedCard();
  drawThumbnail();
  saveHistory();
}
