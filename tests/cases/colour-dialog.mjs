// What a user does in the colour dialog of a picker, and what the page must show and record: one table
// for both engines. In the program (tests/app/colour-dialog.test.mjs) each step is real pointer input
// on GTK's "Select Color" dialog; in Chromium (tests/e2e/colour-dialog.spec.js) each step is what the
// host reports of that dialog.
//
// Steps: 'swatch N' clicks palette swatch N of SWATCHES; 'custom' opens the custom editor ("+");
// 'drag' drags across its colour plane; 'select' and 'cancel' press the buttons.
// While the dialog is open nothing may be recorded or written, and a card's layer keeps its colour;
// the background picker shows each colour in bgColorText and the preview. `records` is the number of
// snapshots (and saved-record writes) after the close; `kept` is the colour the picker ends with:
// 'shown' for the last colour the dialog showed, 'initial' for the one it opened with.

// GTK's default palette: [colour, column, row] of a few of its swatches.
export const SWATCHES = [['#99c1f1', 0, 0], ['#f8e45c', 2, 1], ['#e01b24', 4, 2]];

export const PICKERS = {
  background: '#bgColor',
  text: '#layerList .layer-color-input',
  graphic: '#shapeList .shape-color-input',
};

export const DIALOG_CASES = [
  { name: 'background: two swatches, then Select', picker: 'background', steps: ['swatch 0', 'swatch 1', 'select'], records: 1, kept: 'shown' },
  { name: 'background: a swatch, then Cancel', picker: 'background', steps: ['swatch 2', 'cancel'], records: 0, kept: 'initial' },
  { name: 'background: Select without a change', picker: 'background', steps: ['select'], records: 0, kept: 'initial' },
  { name: 'background: a drag across the custom plane, then Select', picker: 'background', steps: ['custom', 'drag', 'select'], records: 1, kept: 'shown' },
  { name: 'text card: two swatches, then Select', picker: 'text', steps: ['swatch 1', 'swatch 2', 'select'], records: 1, kept: 'shown' },
  { name: 'text card: a drag across the custom plane, then Cancel', picker: 'text', steps: ['custom', 'drag', 'cancel'], records: 0, kept: 'initial' },
  { name: 'graphic card: a swatch, then Select', picker: 'graphic', steps: ['swatch 0', 'select'], records: 1, kept: 'shown' },
  { name: 'graphic card: a swatch, then Cancel', picker: 'graphic', steps: ['swatch 2', 'cancel'], records: 0, kept: 'initial' },
];

// Installed in the page once: counts the writes of the saved project and logs what the host reports of
// its dialog (listening after the page itself, so a state read together with the log is consistent).
export function watchPage(chooserEvent) {
  if (window.__storageWrites !== undefined) return;
  window.__storageWrites = 0;
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function countedSetItem(...args) {
    window.__storageWrites += 1;
    return setItem.apply(this, args);
  };
  window.__chooserLog = [];
  window.addEventListener(chooserEvent, ({ detail }) => window.__chooserLog.push(detail));
}

// Read in the page: what a case checks, for the picker found by `selector`. `shown` is the colour the
// dialog showed last, `closed` whether it has closed and `chosen` the colour it closed with.
export function pickerState(selector) {
  const { state, el } = window.zanfora;
  const picker = document.querySelector(selector);
  const corner = [...el.thumbnailCanvas.getContext('2d').getImageData(0, 0, 1, 1).data].slice(0, 3)
    .map((c) => c.toString(16).padStart(2, '0')).join('');
  const log = window.__chooserLog;
  const opened = log.map((d) => d.phase).lastIndexOf('open');
  const reports = opened < 0 ? [] : log.slice(opened);
  const close = reports.find((d) => d.phase === 'close');
  return {
    picker: picker.value,
    text: el.bgColorText.value,
    corner: `#${corner}`,
    textColour: state.layers[0].textColor,
    shapeColour: state.shapes[0].color,
    history: state.historyStack.length,
    writes: window.__storageWrites,
    reports: reports.length,
    shown: reports.filter((d) => d.phase !== 'close').at(-1)?.colour,
    closed: Boolean(close),
    chosen: close?.colour ?? null,
  };
}

// The checks of one case: `before` is the state just before the dialog opened, `during` the states
// read after each step inside it, `after` the state once it has closed.
export function checkCase(c, before, during, after, assert) {
  const json = JSON.stringify;
  for (const seen of during) {
    assert(seen.history === before.history, `${c.name}: nothing recorded while open`);
    assert(seen.writes === before.writes, `${c.name}: nothing written while open`);
    assert(seen.textColour === before.textColour && seen.shapeColour === before.shapeColour,
      `${c.name}: the layers keep their colours while open (${json(seen)})`);
    assert(seen.picker === seen.shown, `${c.name}: the picker shows the dialog's colour ${seen.shown} (${json(seen)})`);
    if (c.picker === 'background') {
      assert(seen.text === seen.shown && seen.corner === seen.shown,
        `${c.name}: the text field and the preview show ${seen.shown} while open (${json(seen)})`);
    }
  }
  const shown = after.shown;
  if (c.steps.at(-1) === 'select') assert(after.chosen === shown, `${c.name}: Select closes with the colour shown`);
  else assert(after.chosen === null, `${c.name}: Cancel closes with no colour`);
  const kept = c.kept === 'shown' ? shown : before.picker;
  if (c.kept === 'shown') assert(kept !== before.picker, `${c.name}: the dialog showed a new colour`);
  assert(after.history === before.history + c.records, `${c.name}: ${c.records} snapshot(s) at the close, not ${after.history - before.history}`);
  assert(after.writes === before.writes + c.records, `${c.name}: ${c.records} write(s) at the close, not ${after.writes - before.writes}`);
  assert(after.picker === kept, `${c.name}: the picker keeps ${kept}, not ${after.picker}`);
  if (c.picker === 'background') {
    assert(after.text === kept && after.corner === kept, `${c.name}: the text field and the preview show ${kept} (${json(after)})`);
  }
  const layerColour = { text: after.textColour, graphic: after.shapeColour }[c.picker];
  if (layerColour !== undefined) assert(layerColour === kept, `${c.name}: the layer's colour is ${kept}, not ${layerColour}`);
  if (c.picker !== 'text') assert(after.textColour === before.textColour, `${c.name}: the text layer keeps its colour`);
  if (c.picker !== 'graphic') assert(after.shapeColour === before.shapeColour, `${c.name}: the graphic layer keeps its colour`);
}
