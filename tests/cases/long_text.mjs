// A stored text far too long to lay out, for both engines (tests/e2e/long_text.spec.js in Chromium,
// tests/app/long_text.test.mjs in the real program): the in-page steps and what they must show.
// Each step is a function run inside the page.

export const LINE = 'ABCDEFGHI\n';
// 2.3 M characters: with its snapshot a 5 MB record, the most either engine's storage quota holds.
export const REPEAT = 230000;
export const LENGTH = LINE.length * REPEAT;

// Puts the text into the stored record's first layer, in the document and in its snapshot.
export function storeLongText([line, repeat]) {
  const text = line.repeat(repeat);
  const record = JSON.parse(localStorage.getItem('zanforaState'));
  record.layers[0].text = text;
  record.historyStack[record.historyIndex].layers[0].text = text;
  localStorage.setItem('zanforaState', JSON.stringify(record));
  return true;
}

// Whether the first composition after start-up has happened (it writes `bounds`).
export function composed() {
  return Boolean(window.zanfora && window.zanfora.state.layers.some((l) => l.bounds));
}

// After start-up: the layer, the record and the card; then the card focused; then NEW pressed.
export function startedWithLongText() {
  const z = window.zanfora;
  const layer = z.state.layers[0];
  const card = () => document.querySelector('#layerList .layer-text-input');
  const stored = () => JSON.parse(localStorage.getItem('zanforaState'));
  const seen = {
    kept: layer.text.length, slots: (layer.bounds.maxY - layer.bounds.minY) / (1.3 * layer.fontSize),
    stored: stored().layers[0].text.length, card: card().value.length, readOnly: card().readOnly,
  };
  card().focus();
  seen.focused = { card: card().value.length, readOnly: card().readOnly, same: card().value === layer.text };
  card().blur();
  document.getElementById('addLayerBtn').click();
  seen.afterNew = { layers: stored().layers.length, text: stored().layers[0].text.length };
  return seen;
}

export const EXPECTED = {
  kept: LENGTH,
  slots: 1001, // the first 10,000 characters: 1,000 lines and the empty one after them
  stored: LENGTH,
  card: 10000,
  readOnly: true,
  focused: { card: LENGTH, readOnly: false, same: true },
  afterNew: { layers: 3, text: LENGTH },
};
