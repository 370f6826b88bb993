// The scenes every benchmark draws, as plain records the page can take over:
// {name, fields: {canvasWidth, canvasHeight, bgColor, gridDivX, gridDivY}, layers, shapes,
//  activeLayerType, activeLayerId}. Field values are texts, as the canvas-settings fields hold them.
import { defaultProject, DEFAULT_FIELDS } from '../../web/src/model/document.js';
import { buildPresets, presetLabel } from '../../web/src/model/presets.js';

const KINDS = ['circle', 'rect', 'triangle', 'sector', 'ring', 'star', 'line'];
const FONTS = [
  "'Oswald', sans-serif", "'Montserrat', sans-serif", "'Noto Sans JP', sans-serif",
  "'Noto Serif JP', serif", "'M PLUS 1p', sans-serif", "'Playfair Display', serif",
  "'Shippori Mincho', serif",
];

export function defaultScene() {
  const { canvasWidth, canvasHeight, bgColor, gridDivX, gridDivY } = DEFAULT_FIELDS;
  return { name: 'default', fields: { canvasWidth, canvasHeight, bgColor, gridDivX, gridDivY }, ...defaultProject() };
}

export function presetScenes(year = new Date().getFullYear()) {
  return buildPresets(year).map((p, i) => ({
    name: presetLabel(p, i),
    fields: {
      canvasWidth: String(p.canvasWidth), canvasHeight: String(p.canvasHeight), bgColor: p.bgColor,
      gridDivX: String(p.gridDivX), gridDivY: String(p.gridDivY),
    },
    layers: p.layers, shapes: p.shapes, activeLayerType: 'text', activeLayerId: p.layers[0].id,
  }));
}

export function presetScene(label) {
  const scene = presetScenes().find((s) => s.name === label);
  if (!scene) throw new Error(`no design preset "${label}"`);
  return scene;
}

// A small deterministic generator, so every run and every engine draws the same big scene.
function lcg(seed) {
  let s = seed >>> 0;
  return () => ((s = (Math.imul(s, 1664525) + 1013904223) >>> 0) / 2 ** 32);
}

// 200 graphic layers of all seven kinds (about a third in front, a few hidden) and 10 text layers
// in all seven faces with every style, on a 1080 x 1920 story canvas.
export function bigScene() {
  const rnd = lcg(20240611);
  const int = (lo, hi) => lo + Math.floor(rnd() * (hi - lo + 1));
  const hex = () => '#' + int(0, 0xffffff).toString(16).padStart(6, '0');
  const shapes = [];
  for (let i = 0; i < 200; i++) {
    const type = KINDS[i % KINDS.length];
    const shape = {
      id: i + 1, type, radius: int(20, 260), color: hex(), posX: int(-540, 540), posY: int(-960, 960),
      visible: i % 37 !== 5, isFront: i % 3 === 0,
    };
    if (type === 'sector') shape.angle = int(-300, 300);
    if (type === 'line') { shape.angle = int(-180, 180); shape.thick = int(0, 24); }
    shapes.push(shape);
  }
  const layers = [];
  for (let i = 0; i < 10; i++) {
    layers.push({
      id: i + 1,
      text: i % 3 === 0 ? `STORY LINE ${i + 1}\n二行目のテキスト` : i % 3 === 1 ? `Headline ${i + 1}` : `テキスト ${i + 1}\nsecond\n`,
      fontFamily: FONTS[i % FONTS.length], fontSize: int(24, 120), textColor: hex(),
      isBold: i % 2 === 0, isItalic: i % 4 === 1, isUnderline: i % 3 === 2,
      posX: int(-300, 300), posY: int(-800, 800), visible: true,
    });
  }
  return {
    name: 'story 200+10', fields: { canvasWidth: '1080', canvasHeight: '1920', bgColor: '#101820', gridDivX: '12', gridDivY: '16' },
    layers, shapes, activeLayerType: 'text', activeLayerId: 1,
  };
}

// The three composition scenes: (a), (b), (c).
export function compositionScenes() {
  return [defaultScene(), presetScene('13: Data Science'), bigScene()];
}

// An image layer naming the scene's picture `key` (its hash and natural size are filled in the page
// once the picture is made: zb.withPictures).
const pictureLayer = (id, key, width, change = {}) => ({
  id, type: 'image', image: `@${key}`, width, opacity: 100, flipX: false, posX: 0, posY: 0, visible: true, isFront: false,
  ...change,
});

// The default project with pictures: an opaque photo-like JPEG and a PNG cut-out with alpha, plain,
// mirrored, translucent, behind and in front of the text and between graphic layers of both passes.
// Small enough that the preview draws the decoded pictures themselves.
export function pictureScenes() {
  const pictures = { photo: { kind: 'photo', width: 800, height: 500 }, cutout: { kind: 'cutout', width: 320, height: 320 } };
  const base = defaultScene();
  const [circle, star] = base.shapes;
  const rect = { id: 7, type: 'rect', radius: 90, color: '#6366f1', posX: 60, posY: 120, visible: true, isFront: true };
  const scene = (name, shapes) => ({ ...base, name, pictures, shapes });
  return [
    scene('photo behind text', [pictureLayer(3, 'photo', 640), circle, star]),
    scene('photo between layers', [circle, pictureLayer(3, 'photo', 700, { posX: 101, posY: -33 }), star]),
    scene('cut-out over text', [circle, star, pictureLayer(3, 'cutout', 301, { isFront: true, posX: -7 }), rect]),
    scene('mirrored, translucent', [
      pictureLayer(3, 'photo', 1200), circle,
      pictureLayer(4, 'cutout', 250, { flipX: true, opacity: 55, posX: 240, posY: 60 }), star,
      rect, pictureLayer(5, 'photo', 333, { isFront: true, flipX: true, opacity: 40, posX: -300, posY: -150 }),
      { ...circle, id: 8, isFront: true, posX: -200, posY: -100, radius: 60 },
    ]),
  ];
}

// The drag of the issue: the default project plus three 12-megapixel photos (square, 3464 x 3464,
// so that a rectangle of the editor, a square, can stand in the very same box), two behind the
// text and one in front, the last of them dragged; and the same scene with rectangles in the
// photos' boxes.
export const PHOTO_SIDE = 3464;
export function photoDragScenes() {
  const base = defaultScene();
  const [circle, star] = base.shapes;
  const photos = [[3, 420, -320, 60, false], [4, 360, 330, -40, true], [5, 300, 40, -120, false]];
  const pictures = Object.fromEntries(photos.map(([id], i) => [`p${id}`, { kind: 'photo', width: PHOTO_SIDE, height: PHOTO_SIDE, seed: i + 1 }]));
  const withPhotos = [circle, star, ...photos.map(([id, width, posX, posY, isFront]) => pictureLayer(id, `p${id}`, width, { posX, posY, isFront }))];
  const withRects = [circle, star, ...photos.map(([id, width, posX, posY, isFront]) => ({
    id, type: 'rect', radius: width / 2, color: '#64748b', posX, posY, visible: true, isFront,
  }))];
  return {
    photos: { ...base, name: 'default + three 12 MP photos', pictures, shapes: withPhotos },
    rects: { ...base, name: 'default + three rectangles', shapes: withRects },
  };
}
