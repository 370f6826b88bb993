// The drop-down menus as the page draws them, one table for both engines (tests/e2e/menus.spec.js in
// Chromium, tests/app/menus.test.mjs in the program under a light and a dark GTK theme): flat boxes of
// the page's colours, insets and type, with the page's own arrow, and the same size in both engines.
// Sizes are for the 1280 x 800 window of the default project, whose control column shows its
// scrollbar; each engine must come within half a pixel of them, so the two are within one of each other.

const FIELD = { light: { bg: '#f1f5f9', text: '#1e293b', border: '#cbd5e1' }, dark: { bg: '#0f172a', text: '#f8fafc', border: '#334155' } };
const CARD_FIELD = { light: { bg: '#ffffff', text: '#1e293b', border: '#cbd5e1' }, dark: { bg: '#0f172a', text: '#f8fafc', border: '#334155' } };
const NEUTRAL = { light: { bg: '#e2e8f0', text: '#1e293b' }, dark: { bg: '#334155', text: '#ffffff' } };

// padding: top, right (the inset and the arrow's slot), bottom, left.
export const MENUS = [
  { name: 'design presets', selector: '#presetSelect', size: [280, 26], font: '11px', weight: '400', padding: [4, 20, 4, 8], border: 1, colours: FIELD },
  { name: 'size presets', selector: '#sizePresetSelect', size: [280, 26], font: '11px', weight: '400', padding: [4, 20, 4, 8], border: 1, colours: FIELD },
  { name: 'add shape', selector: '#addShapeSelect', size: [99, 20], font: '10px', weight: '700', padding: [2, 12, 2, 4], border: 0, colours: NEUTRAL },
  { name: 'font menu', selector: '#layerList .layer-font-select', size: [139.3, 22], font: '11px', weight: '400', padding: [2, 12, 2, 4], border: 1, colours: CARD_FIELD, sameHeightAs: '#layerList .layer-size-input' },
  { name: 'kind menu', selector: '#shapeList .shape-type-select', size: [64.1, 20], font: '10px', weight: '700', padding: [2, 12, 2, 4], border: 0, colours: NEUTRAL, monospace: true },
];

// Read in the page: the box and the used style of each menu, and the heading texts' heights.
export function readMenus(menus) {
  const hex = (rgb) => `#${rgb.match(/\d+/g).slice(0, 3).map((c) => Number(c).toString(16).padStart(2, '0')).join('')}`;
  return {
    dark: matchMedia('(prefers-color-scheme: dark)').matches,
    colourScheme: document.querySelector('meta[name="color-scheme"]')?.content ?? '',
    // The heading texts that share their row with a button or a menu.
    headings: [...document.querySelectorAll('#controlPanel h2 > span')].map((text) => {
      return { text: text.textContent, height: text.getBoundingClientRect().height, lineHeight: parseFloat(getComputedStyle(text).lineHeight) };
    }),
    menus: menus.map((m) => {
      const e = document.querySelector(m.selector);
      const r = e.getBoundingClientRect();
      const s = getComputedStyle(e);
      return {
        box: [r.x, r.y, r.width, r.height],
        appearance: s.appearance || s.webkitAppearance,
        radius: s.borderTopLeftRadius,
        arrow: s.backgroundImage,
        bg: hex(s.backgroundColor),
        text: hex(s.color),
        border: hex(s.borderTopColor),
        borderWidths: [s.borderTopWidth, s.borderRightWidth, s.borderBottomWidth, s.borderLeftWidth].map(parseFloat),
        padding: [s.paddingTop, s.paddingRight, s.paddingBottom, s.paddingLeft].map(parseFloat),
        font: s.fontSize,
        weight: s.fontWeight,
        family: s.fontFamily,
        besideHeight: m.sameHeightAs ? document.querySelector(m.sameHeightAs).getBoundingClientRect().height : null,
      };
    }),
  };
}

export function checkMenus(theme, seen, assert) {
  const json = JSON.stringify;
  assert(seen.dark === (theme === 'dark'), `the page's palette is ${theme}`);
  assert(/light/.test(seen.colourScheme) && /dark/.test(seen.colourScheme), `the page declares both colour schemes (${seen.colourScheme})`);
  for (const h of seen.headings) {
    assert(h.height <= h.lineHeight + 0.5, `heading "${h.text}" stays on one line (${h.height} px)`);
  }
  MENUS.forEach((m, i) => {
    const s = seen.menus[i];
    const what = `${m.name} (${theme}): ${json(s)}`;
    assert(s.appearance === 'none' && s.radius === '0px', `${what}: drawn by the page, square`);
    assert((s.arrow.match(/linear-gradient/g) ?? []).length === 2, `${what}: the page's arrow`);
    assert(Math.abs(s.box[2] - m.size[0]) <= 0.5 && Math.abs(s.box[3] - m.size[1]) <= 0.5, `${what}: ${m.size.join(' x ')} px`);
    assert(json(s.padding) === json(m.padding), `${what}: insets ${m.padding}`);
    assert(s.borderWidths.every((w) => w === m.border), `${what}: ${m.border} px border`);
    const c = m.colours[theme];
    assert(s.bg === c.bg && s.text === c.text, `${what}: ${c.text} on ${c.bg}`);
    if (m.border) assert(s.border === c.border, `${what}: border ${c.border}`);
    assert(s.font === m.font && s.weight === m.weight, `${what}: ${m.font} ${m.weight}`);
    assert(/monospace/.test(s.family) === Boolean(m.monospace), `${what}: ${m.monospace ? 'monospace' : 'the interface sans-serif'}`);
    if (m.sameHeightAs) assert(Math.abs(s.box[3] - s.besideHeight) <= 0.5, `${what}: as tall as the field beside it (${s.besideHeight})`);
  });
}
