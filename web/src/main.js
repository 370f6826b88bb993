// The page's start-up sequence, run once when the inline script loads.
import { state } from './state.js';
import { defaultProject } from './model/document.js';
import { lookUpControls, el, readFields } from './ui/dom.js';
import {
  initScene, drawThumbnail, buildThreeScene, renderPrecisionGuide, watchFonts, watchCanvasFit, watchDraws, tScene, tCamera, tRenderer,
} from './render/compositor.js';
import { loadLayerFaces, requestMissingFace } from './ui/fonts.js';
import { middleToBaseline } from './render/text.js';
import * as actions from './ui/actions.js';
import * as persistence from './ui/persistence.js';
import * as presets from './ui/presets.js';
import { renderLayerList, renderShapeList, connectCards, connectImageCards } from './ui/cards.js';
import { imageCard } from './ui/imagecard.js';
import { attachControls } from './ui/controls.js';
import { followHostColourDialog } from './ui/colourdialog.js';
import { attachPointer } from './ui/pointer.js';
import { attachOverlay, drawSelection, handlePoints } from './ui/handles.js';
import { attachZoom, followCanvasSize, setZoom, shownZoom } from './ui/zoom.js';
import { attachExport } from './ui/export.js';
import { tellCanvasFit } from './ui/canvasfit.js';
import { attachKeyboard } from './ui/keyboard.js';
import * as projectFile from './ui/projectfile.js';
import * as images from './ui/images.js';
import { storedImages } from './ui/imagestore.js';
import { attachArrangeBar } from './ui/arrange.js';
import { attachCardDrag } from './ui/carddrag.js';
import { loadNewestSaved } from './ui/restore.js';
import { followHostCopy } from './ui/hostcopy.js';

lookUpControls();
presets.buildPresetCatalogue();
initScene(el.thumbnailCanvas, el.threeCanvas);
watchFonts(requestMissingFace);
watchCanvasFit(tellCanvasFit);
watchDraws(() => {
  followCanvasSize();
  drawSelection();
});

// The default project with an empty history and an idle drag, as every start begins.
function freshState() {
  Object.assign(state, defaultProject(), {
    historyStack: [], historyIndex: -1,
    isDragging: false, dragTargetLayer: null, startX: undefined, startY: undefined,
  });
}

// Once the fonts are ready: the saved project (or the first snapshot), the cards, the history
// buttons, the layer faces and the first composition.
async function openProject() {
  if (!(await loadNewestSaved())) actions.saveHistory();
  renderLayerList();
  renderShapeList();
  actions.updateHistoryButtons();
  await Promise.all([loadLayerFaces(state.layers), images.loadLayerPictures(state.shapes)]);
  drawThumbnail();
}

freshState();

connectCards(actions);
connectImageCards(imageCard);
images.attachImages(actions);
attachControls();
followHostColourDialog();
followHostCopy();
attachPointer();
attachArrangeBar();
attachCardDrag();
attachOverlay();
attachZoom();
actions.attachHistoryButtons();
persistence.attachPersistence();
presets.attachPresetMenu();
attachExport();
projectFile.attachProjectFileDrop();

const started = document.fonts.ready.then(async () => {
  await openProject();
  // The shortcuts act on the project: before it is open, Ctrl+S would save the default project
  // with an empty history in place of the saved one.
  attachKeyboard();
  // Lets start-up be read off the page's own timeline (process start to the first preview).
  performance.mark('zanfora:first-composition');
  // The pictures no snapshot names any more (a reset, history trimmed, a project opened over them).
  await images.collectUnnamedPictures();
});

// For tests only: the start-up again on whatever storage now holds, from the default project and
// the fields' markup values, without reloading the page.
async function restart() {
  freshState();
  for (const id of ['canvasWidth', 'canvasHeight', 'bgColor', 'bgColorText', 'gridDivX', 'gridDivY', 'fileName']) {
    el(id).value = el(id).defaultValue;
  }
  await openProject();
  await images.collectUnnamedPictures();
}

// For tests and benchmarks only; nothing in the page reads it.
window.zanfora = {
  ...actions, ...persistence, ...presets, ...projectFile, ...images, storedImages,
  state, el, readFields, drawThumbnail, buildThreeScene, renderPrecisionGuide, renderLayerList, renderShapeList,
  tScene, tCamera, tRenderer, started, middleToBaseline, restart, setZoom, shownZoom, handlePoints,
};
