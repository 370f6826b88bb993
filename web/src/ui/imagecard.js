// The card of an image layer, built from the same pieces as the other graphic cards: a small picture
// of the image, "IMAGE" as its kind, WIDTH and OPACITY (live while typed, recorded on commit), FLIP,
// FRONT, the position, eye and delete, and "COVER" (the whole canvas covered, centred) and "1:1"
// (the natural size).
import { state } from '../state.js';
import { readWholeNumber } from '../model/numbers.js';
import { effectiveCanvas } from '../model/document.js';
import { coverWidth, MAX_DRAWN_WIDTH } from '../model/images.js';
import { drawThumbnail } from '../render/compositor.js';
import { pictureOf } from '../render/pictures.js';
import { readFields } from './dom.js';
import {
  make, append, cardFrame, head, headButtons, numberField, tick, positionFields, copyOf, part, showNumber,
  commitValue, bindHead, bindPosition, cardActions, shapeCardLabel, frontBadge, BORDER, FIELD_BG,
} from './cards.js';

const THUMB_SIDE = 28;
// hash -> a canvas of THUMB_SIDE with the picture fitted in: drawn once, copied into every card.
const thumbnails = new Map();

function thumbnailOf(hash) {
  if (thumbnails.has(hash)) return thumbnails.get(hash);
  const picture = pictureOf(hash);
  if (!picture) return null;
  const canvas = document.createElement('canvas');
  canvas.width = THUMB_SIDE;
  canvas.height = THUMB_SIDE;
  const scale = Math.min(THUMB_SIDE / picture.width, THUMB_SIDE / picture.height);
  const w = picture.width * scale;
  const h = picture.height * scale;
  canvas.getContext('2d').drawImage(picture.source, (THUMB_SIDE - w) / 2, (THUMB_SIDE - h) / 2, w, h);
  thumbnails.set(hash, canvas);
  return canvas;
}

function button(className, text, title) {
  return make('button',
    `${className} px-1 border ${BORDER} bg-transparent hover:bg-slate-200 dark:hover:bg-slate-700 font-mono text-[9px] font-bold`,
    { type: 'button', textContent: text, title });
}

function labelled(caption, input) {
  return append(make('span', 'flex items-center'), make('span', 'opacity-50', { textContent: `${caption} ` }), input);
}

function imageSkeleton(selected, visible) {
  const card = cardFrame(selected, 'border-l-emerald-500 dark:border-l-emerald-500');
  const title = append(make('div', 'flex items-center gap-1'),
    make('canvas', `image-thumb border ${BORDER}`, { width: THUMB_SIDE, height: THUMB_SIDE }),
    make('span', 'image-kind', { textContent: 'IMAGE' }), make('span', 'image-label opacity-50 pl-1'));
  card.append(head(title, headButtons('shape', visible)));
  const width = numberField(`image-width-input w-12 ${FIELD_BG} border ${BORDER} px-0.5 text-center font-mono`);
  const opacity = numberField(`image-opacity-input w-9 ${FIELD_BG} border ${BORDER} px-0.5 text-center font-mono`);
  opacity.min = '0';
  opacity.max = '100';
  const row = append(make('div', 'flex items-center gap-1.5 font-mono text-[10px]'),
    labelled('WIDTH:', width), labelled('OPACITY:', opacity), tick('image-flip-check', 'FLIP', 'accent-emerald-500'));
  card.append(append(make('div', 'flex items-center justify-between mt-1'), row, frontBadge()));
  card.append(append(make('div', 'flex items-center justify-between gap-1.5 mt-0.5 font-mono text-[10px]'),
    append(make('div', 'flex items-center gap-1'),
      button('image-cover-btn', 'COVER', 'Cover the whole canvas'), button('image-natural-btn', '1:1', 'Natural size')),
    append(make('div', 'flex items-center gap-1.5 opacity-60'), ...positionFields('shape', 'w-8', 'focus:border-emerald-500'))));
  return card;
}

const clampWidth = (value, fallback) => Math.min(MAX_DRAWN_WIDTH, Math.max(1, readWholeNumber(value, fallback)));
const clampOpacity = (value) => Math.min(100, Math.max(0, readWholeNumber(value, 100)));

// A number field that draws as it is typed and records once on commit, as the text card's size.
function liveNumber(input, layer, field, read) {
  input.addEventListener('input', () => {
    layer[field] = read(input.value);
    drawThumbnail();
  });
  input.addEventListener('change', () => {
    layer[field] = read(input.value);
    drawThumbnail();
    cardActions().saveHistory();
  });
}

function resize(layer, change) {
  Object.assign(layer, change);
  cardActions().shapeAdded();
}

export function imageCard(layer, position) {
  const selected = state.activeLayerType === 'shape' && layer.id === state.activeLayerId;
  const visible = Boolean(layer.visible);
  const card = copyOf(`image ${selected} ${visible}`, () => imageSkeleton(selected, visible));
  const actions = cardActions();
  part(card, 'image-label').textContent = shapeCardLabel(position);
  const thumb = layer.image ? thumbnailOf(layer.image) : null;
  if (thumb) part(card, 'image-thumb').getContext('2d').drawImage(thumb, 0, 0);
  part(card, 'card-head').setAttribute('aria-label', shapeCardLabel(position));
  bindHead(card, 'shape', layer, selected, actions.toggleShapeVisibility, actions.deleteShape, () => actions.setActiveLayer('shape', layer.id));

  liveNumber(showNumber(part(card, 'image-width-input'), layer.width), layer, 'width', (text) => clampWidth(text, layer.width));
  liveNumber(showNumber(part(card, 'image-opacity-input'), layer.opacity), layer, 'opacity', clampOpacity);
  const flip = part(card, 'image-flip-check');
  flip.checked = Boolean(layer.flipX);
  flip.addEventListener('change', () => commitValue(layer, 'flipX', flip.checked));
  const front = part(card, 'shape-front-check');
  front.checked = Boolean(layer.isFront);
  front.addEventListener('change', () => commitValue(layer, 'isFront', front.checked));
  part(card, 'image-cover-btn').addEventListener('click', () => {
    const { width, height } = effectiveCanvas(readFields());
    resize(layer, { width: coverWidth(layer, width, height), posX: 0, posY: 0 });
  });
  part(card, 'image-natural-btn').addEventListener('click', () => resize(layer, { width: layer.naturalWidth }));
  bindPosition(card, 'shape', layer);
  return card;
}
