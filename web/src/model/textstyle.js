// The three optional text styles of a text layer (outline, shadow, plate): how their stored fields
// read, whether each is on, and how far they reach beyond the letters' box. Pure: plain data only.
//
// A layer without any of these fields draws exactly as one made before they existed, so every field
// is optional and its absence means "off": the outline is on only with a width above 0, the shadow
// and the plate only with a colour and an opacity above 0.
import { isColourText as isColour } from './colour.js';

// Each stored field: whether it is a colour, else the whole-number range it is clamped into.
export const STYLE_FIELDS = Object.freeze({
  strokeColor: { colour: true },
  strokeWidth: { min: 0, max: 200 },
  shadowColor: { colour: true },
  shadowOpacity: { min: 0, max: 100 },
  shadowBlur: { min: 0, max: 200 },
  shadowX: { min: -1000, max: 1000 },
  shadowY: { min: -1000, max: 1000 },
  plateColor: { colour: true },
  plateOpacity: { min: 0, max: 100 },
  platePadding: { min: 0, max: 1000 },
});

// What a style takes when it is switched on from the card and the layer has no value of its own: a
// thin dark outline, a soft dark shadow below right, a dark translucent plate.
export const STYLE_DEFAULTS = Object.freeze({
  outline: { strokeColor: '#000000', strokeWidth: 3 },
  shadow: { shadowColor: '#000000', shadowOpacity: 60, shadowBlur: 8, shadowX: 4, shadowY: 4 },
  plate: { plateColor: '#000000', plateOpacity: 60, platePadding: 12 },
});

const clamp = (value, { min, max }) => Math.min(max, Math.max(min, value));

// One stored style field as the record reading takes it: colours only as "#" and six hex digits
// (else "#000000", as the other colour fields), numbers as whole numbers (by `readNumber`, the
// record's own rule) clamped into their range.
export function readStyleField(key, value, readNumber) {
  const rule = STYLE_FIELDS[key];
  if (rule.colour) return isColour(value) ? value : '#000000';
  return clamp(readNumber(value, 0), rule);
}

const numberIn = (layer, key) => {
  const value = layer[key];
  return typeof value === 'number' && Number.isFinite(value) ? clamp(value, STYLE_FIELDS[key]) : 0;
};
const colourIn = (layer, key) => (isColour(layer[key]) ? layer[key] : '#000000');

// The styles a layer draws with: {outline, shadow, plate}, each null when off; null as a whole when
// all three are off, so such a layer takes the drawing path of an unstyled one.
export function textStyleOf(layer) {
  const strokeWidth = numberIn(layer, 'strokeWidth');
  const outline = strokeWidth > 0 ? { color: colourIn(layer, 'strokeColor'), width: strokeWidth } : null;
  const shadowOpacity = numberIn(layer, 'shadowOpacity');
  const shadow = isColour(layer.shadowColor) && shadowOpacity > 0
    ? { color: layer.shadowColor, opacity: shadowOpacity / 100, blur: numberIn(layer, 'shadowBlur'),
      x: numberIn(layer, 'shadowX'), y: numberIn(layer, 'shadowY') }
    : null;
  const plateOpacity = numberIn(layer, 'plateOpacity');
  const plate = isColour(layer.plateColor) && plateOpacity > 0
    ? { color: layer.plateColor, opacity: plateOpacity / 100, padding: numberIn(layer, 'platePadding') }
    : null;
  return outline || shadow || plate ? { outline, shadow, plate } : null;
}

// A box {minX, maxX, minY, maxY} grown by `by` on every side.
export const grownBox = (box, by) => ({
  minX: box.minX - by, maxX: box.maxX + by, minY: box.minY - by, maxY: box.maxY + by,
});

// The hit box of a styled layer: the letters' box grown to cover the outline and the plate (the
// shadow is not part of the layer a press picks).
export function styledBounds(box, style) {
  if (!style) return box;
  const reach = Math.max(style.outline ? style.outline.width : 0, style.plate ? style.plate.padding : 0);
  return reach > 0 ? grownBox(box, reach) : box;
}

// A style switched on: the layer's own values where it has them, the defaults for the rest.
export function switchedOn(layer, name) {
  const values = {};
  for (const [key, value] of Object.entries(STYLE_DEFAULTS[name])) {
    values[key] = Object.hasOwn(layer, key) && layer[key] !== 0 ? layer[key] : value;
  }
  return values;
}

// The fields a style leaves behind when switched off: none, so the layer is as an unstyled one.
export const fieldsOfStyle = (name) => Object.keys(STYLE_DEFAULTS[name]);
