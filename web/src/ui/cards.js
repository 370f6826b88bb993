// The layer cards: each list is rebuilt whole from the document, never patched. Every value from the
// document enters a card as a field value or as plain text, never as markup.
import { state } from '../state.js';
import { readWholeNumber } from '../model/numbers.js';
import { drawThumbnail } from '../render/compositor.js';
import { laidOutText } from '../render/text.js';
import { readStyleField, switchedOn, fieldsOfStyle, textStyleOf } from '../model/textstyle.js';
import { el } from './dom.js';
import { setUpPickerFace } from './pickerface.js';
import { isImageLayer } from '../model/images.js';

// The operations the cards' controls run live in ui/actions.js, which rebuilds these cards after
// each of them; main.js hands them in, so that neither module imports the other.
let actions = null;
export function connectCards(operations) {
  actions = operations;
}
export const cardActions = () => actions;

// The image layers' card (ui/imagecard.js, built from the pieces below); main.js hands it in.
let imageCard = null;
export function connectImageCards(build) {
  imageCard = build;
}

export const FONT_MENU = [
  {
    group: 'TECHNICAL / SANS',
    fonts: [
      ['Oswald', "'Oswald', sans-serif"],
      ['Noto Sans JP', "'Noto Sans JP', sans-serif"],
      ['Montserrat', "'Montserrat', sans-serif"],
      ['M PLUS 1p', "'M PLUS 1p', sans-serif"],
    ],
  },
  {
    group: 'SERIF / CLASSIC',
    fonts: [
      ['Playfair Display', "'Playfair Display', serif"],
      ['Shippori Mincho', "'Shippori Mincho', serif"],
      ['Noto Serif JP', "'Noto Serif JP', serif"],
    ],
  },
];

export const SHAPE_KINDS = [
  ['circle', 'CIRCLE'], ['rect', 'RECT'], ['triangle', 'TRIANGLE'], ['sector', 'SECTOR'],
  ['ring', 'RING'], ['star', 'STAR'], ['line', 'LINE'],
];

// The fields each kind shows after its colour: caption, field class, record field, width class,
// and the value shown for the record.
const RADIUS = (caption, width) => ({ caption, cls: 'shape-r-input', field: 'radius', width,
  shown: (s) => s.radius, fallback: 10 });
const ANGLE = (width) => ({ caption: 'DEG:', cls: 'shape-a-input', field: 'angle', width,
  shown: (s) => s.angle ?? 0, fallback: 0 });
const THICK = { caption: 'T:', cls: 'shape-t-input', field: 'thick', width: 'w-8',
  shown: (s) => s.thick || 5, fallback: 1 };
const SIZE_ONLY = [RADIUS('SIZE:', 'w-12')];
const KIND_FIELDS = {
  circle: SIZE_ONLY, rect: SIZE_ONLY, triangle: SIZE_ONLY, ring: SIZE_ONLY, star: SIZE_ONLY,
  sector: [RADIUS('R:', 'w-11'), ANGLE('w-11')],
  line: [RADIUS('LEN:', 'w-10'), ANGLE('w-10'), THICK],
};

// Labels count from 1 behind a fixed prefix, without zero-filling: TEXT_09, then TEXT_010.
export const textCardLabel = (position) => `TEXT_0${position}`;
export const shapeCardLabel = (position) => `_0${position}`;

// --- building blocks -------------------------------------------------------------------------------

export function make(tag, className, props = {}) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  Object.assign(node, props);
  return node;
}

export function append(parent, ...children) {
  for (const child of children) parent.append(child);
  return parent;
}

export const BORDER = 'border-slate-300 dark:border-slate-700';
export const FIELD_BG = 'bg-white dark:bg-slate-900';

// The accent needs its dark variant too: the dark border colour is set for all four edges and would
// otherwise cover the selected card's left edge.
export function cardFrame(selected, accentClass) {
  const look = selected
    ? `border-l-2 ${accentClass} bg-white dark:bg-slate-800 shadow-sm`
    : 'bg-slate-50 dark:bg-slate-800/40';
  return make('div', `layer-card border ${BORDER} ${look} p-2 flex flex-col gap-1.5`);
}

// A card glyph is drawn by the icon set once per name, exactly as its page-wide replace() turns a
// placeholder `<i data-feather=NAME width=12 height=12>` into a drawing; each card takes a copy.
// Parsing the same drawing again for every card of a long list cost more than building the cards.
const glyphDrawings = new Map();

function drawnGlyph(name) {
  const icon = window.feather?.icons?.[name];
  if (!icon) return null;
  const svg = new DOMParser().parseFromString(icon.toSvg({ width: '12', height: '12' }), 'image/svg+xml')
    .querySelector('svg');
  return svg ? document.importNode(svg, true) : null;
}

function glyph(name) {
  if (!glyphDrawings.has(name)) glyphDrawings.set(name, drawnGlyph(name));
  const drawing = glyphDrawings.get(name);
  if (drawing) return drawing.cloneNode(true);
  const icon = make('i');
  icon.dataset.feather = name;
  icon.setAttribute('width', '12');
  icon.setAttribute('height', '12');
  return icon;
}

function headButton(className, hoverClasses, glyphName) {
  const button = make('button', `${className} p-0.5 bg-transparent ${hoverClasses}`, { type: 'button' });
  button.append(glyph(glyphName));
  return button;
}

export function headButtons(prefix, visible) {
  return append(make('div', 'flex items-center gap-1'),
    headButton(`${prefix}-visibility-btn`, 'hover:bg-slate-200 dark:hover:bg-slate-700', visible ? 'eye' : 'eye-off'),
    headButton(`${prefix}-delete-btn`, 'hover:bg-red-100 dark:hover:bg-red-900/40 hover:text-red-500', 'trash-2'));
}

// The head is the card's own control for the keyboard: it takes the focus in its place in the
// column and selects its layer on Enter or Space, as a click on it does.
export function head(content, buttons) {
  const row = make('div', 'card-head flex items-center justify-between font-mono font-bold text-[10px] cursor-pointer',
    { tabIndex: 0 });
  row.setAttribute('role', 'button');
  return append(row, content, buttons);
}

export function numberField(className) {
  return make('input', className, { type: 'number' });
}

export function tick(className, letter, accent) {
  const box = make('input', `${className} ${accent} cursor-pointer`, { type: 'checkbox' });
  return append(make('label', 'flex items-center gap-0.5 cursor-pointer'), box, make('span', '', { textContent: letter }));
}

// The FRONT tick of a graphic card, as a badge that never shrinks: the kind's fields give way first.
export function frontBadge() {
  const front = make('input', 'shape-front-check accent-emerald-500 cursor-pointer', { type: 'checkbox' });
  return append(
    make('label', 'flex shrink-0 items-center gap-0.5 font-mono text-[9px] opacity-80 bg-slate-100 dark:bg-slate-900 py-0.5 px-1 rounded-sm border border-slate-200 dark:border-slate-700 cursor-pointer'),
    front, make('span', '', { textContent: 'FRONT' }));
}

export function positionFields(prefix, widthClass, focusClass) {
  const cls = `bg-transparent text-right font-mono border-0 border-b border-transparent hover:border-slate-400 ${focusClass} focus:outline-none ${widthClass}`;
  return [make('span', '', { textContent: 'X:' }), numberField(`${prefix}-x-input ${cls}`),
    make('span', '', { textContent: 'Y:' }), numberField(`${prefix}-y-input ${cls}`)];
}

// A card's elements, classes and fixed texts depend only on its look: selected or not, shown or
// hidden, and for a graphic card its kind. Each look is made once and every card is a copy of it,
// filled from its record: copying a made card is cheaper than making its ~40 elements and their
// class lists one by one, which a long list does at every rebuild.
const skeletons = new Map();

export function copyOf(look, build) {
  if (!skeletons.has(look)) skeletons.set(look, build());
  return skeletons.get(look).cloneNode(true);
}

export const part = (card, className) => card.getElementsByClassName(className)[0];

export function showNumber(input, value) {
  input.value = value === undefined || value === null ? '' : String(value);
  return input;
}

// --- handlers ------------------------------------------------------------------------------------

// The field keeps what was typed; the record takes the whole number or the fallback.
export function commitNumber(layer, field, input, fallback) {
  layer[field] = readWholeNumber(input.value, fallback);
  drawThumbnail();
  actions.saveHistory();
}

export function commitValue(layer, field, value) {
  layer[field] = value;
  drawThumbnail();
  actions.saveHistory();
}

const SELECTING_KEYS = new Set(['Enter', ' ']);

export function bindHead(card, prefix, layer, selected, onToggle, onDelete, onSelect) {
  part(card, `${prefix}-visibility-btn`).addEventListener('click', (event) => onToggle(layer.id, event));
  part(card, `${prefix}-delete-btn`).addEventListener('click', (event) => onDelete(layer.id, event));
  const row = part(card, 'card-head');
  row.setAttribute('aria-pressed', String(selected));
  row.addEventListener('click', onSelect);
  // Only the head itself: its buttons and the kind menu keep their own keys.
  row.addEventListener('keydown', (event) => {
    if (event.target !== row || !SELECTING_KEYS.has(event.key) || event.repeat) return;
    if (event.ctrlKey || event.metaKey || event.altKey || event.shiftKey) return;
    event.preventDefault(); // Space would scroll the column
    onSelect();
  });
}

export function bindPosition(card, prefix, layer) {
  const x = showNumber(part(card, `${prefix}-x-input`), layer.posX);
  const y = showNumber(part(card, `${prefix}-y-input`), layer.posY);
  x.addEventListener('change', () => commitNumber(layer, 'posX', x, 0));
  y.addEventListener('change', () => commitNumber(layer, 'posY', y, 0));
}

// --- text cards ----------------------------------------------------------------------------------

function fontMenu() {
  const select = make('select',
    `layer-font-select col-span-7 ${FIELD_BG} border ${BORDER} py-0.5 px-1 text-[11px] focus:outline-none focus:border-blue-500`);
  for (const { group, fonts } of FONT_MENU) {
    const optgroup = make('optgroup', '', { label: group });
    for (const [label, value] of fonts) optgroup.append(make('option', '', { value, textContent: label }));
    select.append(optgroup);
  }
  return select;
}

// A field holding a text of megabytes costs the web view seconds of layout at every card rebuild,
// and the first preview waits for that frame. Such a field first shows, read-only, the part of the
// text the preview draws, and takes the whole text the moment it is focused, before any edit.
function showLongTextOnFocus(field, layer) {
  const whole = String(layer.text ?? '');
  const shown = laidOutText({ text: whole });
  if (shown.length === whole.length) return;
  field.value = shown;
  field.readOnly = true;
  field.addEventListener('focus', () => {
    field.value = String(layer.text ?? '');
    field.readOnly = false;
    field.setSelectionRange(0, 0);
  }, { once: true });
}

const TICKS = [['layer-bold-check', 'isBold', 'B'], ['layer-italic-check', 'isItalic', 'I'], ['layer-underline-check', 'isUnderline', 'U']];

function textSkeleton(selected, visible) {
  const card = cardFrame(selected, 'border-l-blue-500 dark:border-l-blue-500');
  card.append(head(make('span', 'opacity-70'), headButtons('layer', visible)));
  card.append(make('textarea',
    `layer-text-input w-full ${FIELD_BG} border ${BORDER} py-1 px-1.5 font-mono text-[11px] leading-tight focus:outline-none focus:border-blue-500 resize-y`,
    { rows: 2 }));
  const size = numberField(
    `layer-size-input col-span-3 ${FIELD_BG} border ${BORDER} py-0.5 px-1 text-[11px] font-mono text-center focus:outline-none`);
  const color = make('input', `layer-color-input w-full h-[22px] p-0 border ${BORDER} bg-transparent cursor-pointer`,
    { type: 'color' });
  const face = setUpPickerFace(make('span', 'layer-color-face col-span-2 flex'), color, 'TEXT COLOR');
  card.append(append(make('div', 'grid grid-cols-12 gap-1.5 items-center'), fontMenu(), size, face));
  const ticks = append(make('div', 'flex items-center gap-2 opacity-80'),
    ...TICKS.map(([cls, , letter]) => tick(cls, letter, 'accent-blue-500')));
  card.append(append(
    make('div', 'flex items-center justify-between mt-0.5 pt-1 border-t border-slate-200 dark:border-slate-700/60 font-mono text-[10px]'),
    ticks, append(make('div', 'flex items-center gap-1.5 opacity-60'), ...positionFields('layer', 'w-7', 'focus:border-blue-500'))));
  card.append(styleRow());
  return card;
}

// The STYLE row, under the card's other fields: outline colour and width (0 = none), then shadow and
// plate, each a tick with its colour. The colour fields are built as the card's own colour field.
const STYLE_TICKS = [['layer-shadow-check', 'layer-shadow-color', 'shadow', 'shadowColor', 'SH', 'Shadow'],
  ['layer-plate-check', 'layer-plate-color', 'plate', 'plateColor', 'PL', 'Plate']];

// In its face, like every colour picker, so that Tab reaches it.
function styleColour(className, title) {
  const picker = make('input', `${className} w-5 h-[18px] p-0 border ${BORDER} bg-transparent cursor-pointer`, { type: 'color', title });
  return setUpPickerFace(make('span', `${className.replace(/-color$/, '-face')} flex`), picker, title.toUpperCase());
}

function styleRow() {
  const width = numberField(`layer-stroke-width w-8 ${FIELD_BG} border ${BORDER} px-0.5 text-center font-mono`);
  width.title = 'Outline width (0 = none)';
  width.min = '0';
  const outline = append(make('span', 'flex items-center gap-0.5'), styleColour('layer-stroke-color', 'Outline colour'), width);
  const ticks = STYLE_TICKS.map(([check, colour, , , letter, title]) => append(make('span', 'flex items-center gap-0.5'),
    tick(check, letter, 'accent-blue-500'), styleColour(colour, `${title} colour`)));
  ticks.forEach((span, i) => { span.title = STYLE_TICKS[i][5]; });
  return append(make('div', 'layer-style-row flex items-center gap-2 font-mono text-[10px]'),
    make('span', 'opacity-60', { textContent: 'STYLE' }), outline, ...ticks);
}

// A style switched on takes the layer's own values and the defaults for the rest; switched off, its
// fields go, so the layer is again as one that never had it. A colour chosen for a style that is
// off switches it on: the choice is seen at once.
function setStyle(layer, name, on, colourField, colour) {
  if (on) Object.assign(layer, switchedOn(layer, name), { [colourField]: colour });
  else for (const key of fieldsOfStyle(name)) delete layer[key];
}

function bindStyleRow(card, layer) {
  const style = textStyleOf(layer);
  const strokeColour = part(card, 'layer-stroke-color');
  const width = showNumber(part(card, 'layer-stroke-width'), style?.outline?.width ?? 0);
  strokeColour.value = layer.strokeColor ?? '#000000';
  strokeColour.addEventListener('change', () => {
    setStyle(layer, 'outline', true, 'strokeColor', strokeColour.value);
    showNumber(width, layer.strokeWidth);
    drawThumbnail();
    actions.saveHistory();
  });
  width.addEventListener('input', () => {
    layer.strokeWidth = readStyleField('strokeWidth', width.value, readWholeNumber);
    drawThumbnail();
  });
  width.addEventListener('change', () => actions.saveHistory());
  for (const [check, colourClass, name, colourField] of STYLE_TICKS) {
    const box = part(card, check);
    const colour = part(card, colourClass);
    box.checked = Boolean(style?.[name]);
    colour.value = layer[colourField] ?? '#000000';
    const apply = (on) => {
      setStyle(layer, name, on, colourField, colour.value);
      box.checked = on;
      drawThumbnail();
      actions.saveHistory();
    };
    box.addEventListener('change', () => apply(box.checked));
    colour.addEventListener('change', () => apply(true));
  }
}

function textCard(layer, position) {
  const selected = state.activeLayerType === 'text' && layer.id === state.activeLayerId;
  const visible = Boolean(layer.visible);
  const card = copyOf(`text ${selected} ${visible}`, () => textSkeleton(selected, visible));
  card.dataset.id = String(layer.id);
  part(card, 'card-head').firstElementChild.textContent = textCardLabel(position);
  part(card, 'card-head').setAttribute('aria-label', textCardLabel(position));
  bindHead(card, 'layer', layer, selected, actions.toggleVisibility, actions.deleteLayer, () => actions.setActiveLayer('text', layer.id));

  const text = part(card, 'layer-text-input');
  text.value = layer.text ?? '';
  showLongTextOnFocus(text, layer);
  text.addEventListener('input', () => { layer.text = text.value; drawThumbnail(); });
  text.addEventListener('change', () => actions.saveHistory());

  const select = part(card, 'layer-font-select');
  // An unknown family selects nothing here, so the menu shows its first entry while the layer
  // keeps its own family until the menu is changed.
  for (const option of select.options) option.selected = option.value === layer.fontFamily;
  select.addEventListener('change', () => commitValue(layer, 'fontFamily', select.value));

  const size = showNumber(part(card, 'layer-size-input'), layer.fontSize);
  size.addEventListener('input', () => { layer.fontSize = readWholeNumber(size.value, 20); drawThumbnail(); });
  size.addEventListener('change', () => actions.saveHistory());
  const color = part(card, 'layer-color-input');
  color.value = layer.textColor;
  color.addEventListener('change', () => commitValue(layer, 'textColor', color.value));

  for (const [cls, field] of TICKS) {
    const box = part(card, cls);
    box.checked = Boolean(layer[field]);
    box.addEventListener('change', () => commitValue(layer, field, box.checked));
  }
  bindPosition(card, 'layer', layer);
  bindStyleRow(card, layer);
  return card;
}

// --- graphic cards -------------------------------------------------------------------------------

function kindMenu() {
  const select = make('select',
    'shape-type-select bg-slate-200 text-slate-800 dark:bg-slate-700 dark:text-white border-0 focus:outline-none py-0.5 px-1 cursor-pointer');
  for (const [value, label] of SHAPE_KINDS) select.append(make('option', '', { value, textContent: label }));
  return select;
}

const fieldsOf = (type) => (Object.hasOwn(KIND_FIELDS, type) ? KIND_FIELDS[type] : SIZE_ONLY);

// The line's three fields and the FRONT badge are a few pixels wider than a card whose list shows
// its scrollbar: there the fields give up what is missing (min-w-0), never the badge or the picker.
function kindField(spec) {
  return append(make('span', 'flex items-center min-w-0'), make('span', 'opacity-50 shrink-0', { textContent: `${spec.caption} ` }),
    numberField(`${spec.cls} ${spec.width} min-w-0 ${FIELD_BG} border ${BORDER} px-0.5 text-center font-mono`));
}

function shapeSkeleton(fields, selected, visible) {
  const card = cardFrame(selected, 'border-l-emerald-500 dark:border-l-emerald-500');
  const title = append(make('div', 'flex items-center gap-0.5'), kindMenu(), make('span', 'opacity-50 pl-1'));
  card.append(head(title, headButtons('shape', visible)));

  const color = make('input', `shape-color-input w-5 h-[18px] p-0 border ${BORDER} bg-transparent cursor-pointer`, { type: 'color' });
  const face = setUpPickerFace(make('span', 'shape-color-face flex shrink-0'), color, 'COLOR');
  const row = append(make('div', 'flex items-center gap-1.5 min-w-0 font-mono text-[10px]'), face, ...fields.map(kindField));
  card.append(append(make('div', 'flex items-center justify-between gap-1.5 mt-1'), row, frontBadge()));
  card.append(append(make('div', 'flex items-center justify-end gap-1.5 mt-0.5 font-mono text-[10px] opacity-60'),
    ...positionFields('shape', 'w-8', 'focus:border-emerald-500')));
  return card;
}

function shapeCard(layer, position) {
  const selected = state.activeLayerType === 'shape' && layer.id === state.activeLayerId;
  const visible = Boolean(layer.visible);
  const fields = fieldsOf(layer.type);
  const kind = fields === SIZE_ONLY ? 'size' : layer.type;
  const card = copyOf(`shape ${kind} ${selected} ${visible}`, () => shapeSkeleton(fields, selected, visible));

  const select = part(card, 'shape-type-select');
  for (const option of select.options) option.selected = option.value === layer.type;
  // Opening the menu must not select the layer: the head's click would rebuild the list and close it.
  select.addEventListener('click', (event) => event.stopPropagation());
  select.addEventListener('change', () => {
    layer.type = select.value;
    renderShapeList(); // the new kind shows its own fields
    drawThumbnail();
    actions.saveHistory();
  });
  select.nextElementSibling.textContent = shapeCardLabel(position);
  part(card, 'card-head').setAttribute('aria-label', shapeCardLabel(position));
  bindHead(card, 'shape', layer, selected, actions.toggleShapeVisibility, actions.deleteShape, () => actions.setActiveLayer('shape', layer.id));

  const color = part(card, 'shape-color-input');
  color.value = layer.color;
  color.addEventListener('change', () => commitValue(layer, 'color', color.value));
  for (const spec of fields) {
    const input = showNumber(part(card, spec.cls), spec.shown(layer));
    input.addEventListener('change', () => commitNumber(layer, spec.field, input, spec.fallback));
  }
  const front = part(card, 'shape-front-check');
  front.checked = Boolean(layer.isFront);
  front.addEventListener('change', () => commitValue(layer, 'isFront', front.checked));
  bindPosition(card, 'shape', layer);
  return card;
}

// --- rebuilds ------------------------------------------------------------------------------------

// The page's own glyph placeholders (the buttons of the markup) are drawn at the first rebuild;
// the cards bring their drawings with them, so later rebuilds leave nothing to place.
let pageGlyphsPlaced = false;

// A rebuild replaces every control of its list, the focused one too. The focus comes back to the
// same control on the same layer's new card or, where that layer has no card any more, to the head
// of the selected layer's card, so that a keyboard user keeps their place in the column. Cards are
// matched by their layer's id: graphic cards carry none in the document, so each list keeps the ids
// of the cards it shows.
const shownIds = new Map();

function focusedPlace(list) {
  const active = document.activeElement;
  if (!(active instanceof Element) || active === list || !list.contains(active)) return null;
  const index = [...list.children].findIndex((card) => card.contains(active));
  return { id: shownIds.get(list)?.[index], control: active.classList[0] ?? 'card-head' };
}

function refocus(list, records, kind, place) {
  let index = records.findIndex((record) => record.id === place.id);
  let control = place.control;
  if (index < 0) {
    index = state.activeLayerType === kind ? records.findIndex((record) => record.id === state.activeLayerId) : -1;
    control = 'card-head';
  }
  const card = list.children[index];
  if (!card) return;
  (part(card, control) ?? part(card, 'card-head')).focus({ preventScroll: true });
}

function rebuild(listId, records, kind, buildCard) {
  const list = el(listId);
  const place = focusedPlace(list);
  list.replaceChildren(...records.map((record, index) => buildCard(record, index + 1)));
  shownIds.set(list, records.map((record) => record.id));
  if (place) refocus(list, records, kind, place);
  if (!pageGlyphsPlaced) {
    window.feather.replace();
    pageGlyphsPlaced = true;
  }
}

export function renderLayerList() {
  rebuild('layerList', state.layers, 'text', textCard);
}

export function renderShapeList() {
  rebuild('shapeList', state.shapes, 'shape',
    (layer, position) => (isImageLayer(layer) ? imageCard(layer, position) : shapeCard(layer, position)));
}
