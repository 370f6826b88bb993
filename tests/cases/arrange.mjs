// Stacking order and centring, as one table of cases run in Chromium (tests/e2e) and in the real
// program (tests/app). Every case starts on the default project just after start-up: text layers
// 1 and 2, graphic layers 1 (circle) and 2 (star), both behind the text, one snapshot.
//
// select: ['text'|'shape', id] selected first (selecting records nothing).
// front: ids of graphic layers whose front flag is set first (through their cards' ticks).
// steps: key presses ('Control+]', 'Control+Shift+[', 'Alt+h', ...), {click: a button's id},
//        {select: [kind, id]} or {add: a graphic kind} (the add-shape menu's choice).
// expect: the ids of both lists in order afterwards, the selected layer's [kind, id, posX, posY],
//         and the snapshot count (history) and index.
export const ARRANGE_CASES = [
  { name: 'Ctrl+] brings a text layer forward', select: ['text', 1], steps: ['Control+]'],
    expect: { layers: [2, 1], shapes: [1, 2], selected: ['text', 1, 0, -40], history: 2, index: 1 } },
  { name: 'Ctrl+[ sends a graphic layer backward', select: ['shape', 2], steps: ['Control+['],
    expect: { layers: [1, 2], shapes: [2, 1], selected: ['shape', 2, 250, -80], history: 2, index: 1 } },
  { name: 'Ctrl+Shift+] and Ctrl+Shift+[ go to the front and back', select: ['shape', 1],
    steps: [{ add: 'ring' }, { add: 'rect' }, { select: ['shape', 1] }, 'Control+Shift+]', { select: ['shape', 4] }, 'Control+Shift+['],
    expect: { layers: [1, 2], shapes: [4, 2, 3, 1], selected: ['shape', 4, 0, 0], history: 5, index: 4 } },
  { name: 'at the front already, nothing changes and nothing is recorded', select: ['text', 2],
    steps: ['Control+]', 'Control+Shift+]'],
    expect: { layers: [1, 2], shapes: [1, 2], selected: ['text', 2, 0, 30], history: 1, index: 0 } },
  // The star is drawn in front of the text, the circle behind it: they are in different passes, so
  // the circle has no layer of its own pass to pass.
  { name: 'a graphic layer moves only among the layers of its pass', select: ['shape', 1], front: [2],
    steps: ['Control+]'],
    expect: { layers: [1, 2], shapes: [1, 2], selected: ['shape', 1, -250, 50], history: 2, index: 1 } },
  { name: 'undo puts the order back', select: ['text', 1], steps: ['Control+]', 'Control+z'],
    expect: { layers: [1, 2], shapes: [1, 2], selected: ['text', 1, 0, -40], history: 2, index: 0 } },
  { name: 'the arrange bar buttons', select: ['shape', 1], steps: [{ click: 'orderFront' }, { click: 'orderBackward' }, { click: 'orderForward' }],
    expect: { layers: [1, 2], shapes: [2, 1], selected: ['shape', 1, -250, 50], history: 4, index: 3 } },
  { name: 'Alt+H centres a text layer horizontally', select: ['text', 2], steps: ['ArrowRight', 'Alt+h'],
    expect: { layers: [1, 2], shapes: [1, 2], selected: ['text', 2, 0, 30], history: 3, index: 2 } },
  { name: 'Alt+V centres a text layer vertically', select: ['text', 1], steps: ['Alt+v'],
    expect: { layers: [1, 2], shapes: [1, 2], selected: ['text', 1, 0, 0], history: 2, index: 1 } },
  // The star of radius 160 reaches 160 px below its anchor and 129.4 above: centred, its anchor
  // stands 15 px above the centre.
  { name: 'the centre buttons centre a star by its outline', select: ['shape', 2],
    steps: [{ click: 'alignCentreX' }, { click: 'alignCentreY' }],
    expect: { layers: [1, 2], shapes: [1, 2], selected: ['shape', 2, 0, 15], history: 3, index: 2 } },
];

// What the page holds, in the terms of `expect` (run in the page).
export function arrangeSummary() {
  const { state } = window.zanfora;
  const list = state.activeLayerType === 'shape' ? state.shapes : state.layers;
  const layer = list.find((entry) => entry.id === state.activeLayerId);
  return {
    layers: state.layers.map((entry) => entry.id),
    shapes: state.shapes.map((entry) => entry.id),
    selected: [state.activeLayerType, state.activeLayerId, layer?.posX, layer?.posY],
    history: state.historyStack.length,
    index: state.historyIndex,
  };
}

// Sets the front flag of the graphic layers `ids` through their cards' ticks, one snapshot each,
// which the cases count in (run in the page).
export function setFront(ids) {
  const { state } = window.zanfora;
  for (const id of ids) {
    const index = state.shapes.findIndex((shape) => shape.id === id);
    const tick = document.getElementById('shapeList').children[index].querySelector('.shape-front-check');
    tick.click();
  }
}

// Graphic layers centred by the arrange bar, each alone on a black canvas (see aloneOnBlack).
export const CENTRED_SHAPES = [
  ['a star', { type: 'star', radius: 160 }],
  ['a turned line', { type: 'line', radius: 120, angle: 30, thick: 12 }],
  ['a sector', { type: 'sector', radius: 140, angle: 90 }],
];

// The text layers hidden and `shape` the only graphic layer, white on black, off centre and
// selected (run in the page).
export function aloneOnBlack(shape) {
  const { state, el } = window.zanfora;
  state.layers.forEach((layer) => { layer.visible = false; });
  state.shapes = [{ id: 1, color: '#ffffff', posX: 311, posY: -97, visible: true, isFront: false, ...shape }];
  el.bgColor.value = '#000000';
  window.zanfora.setActiveLayer('shape', 1);
}

// The box of the preview's pixels that are not the black background, in canvas pixels, with the
// canvas size (run in the page).
export function inkBox() {
  const canvas = window.zanfora.el.thumbnailCanvas;
  const { data, width, height } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
  let [minX, maxX, minY, maxY] = [Infinity, -Infinity, Infinity, -Infinity];
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      const i = (y * width + x) * 4;
      if (data[i] + data[i + 1] + data[i + 2] > 60) {
        minX = Math.min(minX, x); maxX = Math.max(maxX, x + 1); minY = Math.min(minY, y); maxY = Math.max(maxY, y + 1);
      }
    }
  }
  return { minX, maxX, minY, maxY, width, height };
}
