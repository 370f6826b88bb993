// The text styles measured on the preview's pixels, for both engines (tests/e2e/textstyles.spec.js in
// Chromium, tests/app/textstyles.test.mjs in the real program). `measureStyles` runs inside the page:
// it draws one "I" per case on black and measures along the row through the letter's middle and
// the column through its stem; `checkStyles` holds what every engine must show.

// A tall stem with straight sides: its left and right edges are vertical, its foot horizontal.
const LETTER = {
  id: 1, text: 'I', fontFamily: "'Oswald', sans-serif", fontSize: 160, textColor: '#ffffff', isBold: true,
  isItalic: false, isUnderline: false, posX: 0, posY: 0, visible: true,
};

// [name, style fields]: each is drawn alone and compared with the plain letter.
export const STYLE_CASES = [
  ['outline 6', { strokeColor: '#ff0000', strokeWidth: 6 }],
  ['outline 2', { strokeColor: '#ff0000', strokeWidth: 2 }],
  ['shadow sharp', { shadowColor: '#ff0000', shadowOpacity: 100, shadowBlur: 0, shadowX: 12, shadowY: 8 }],
  ['shadow blurred', { shadowColor: '#ff0000', shadowOpacity: 100, shadowBlur: 8, shadowX: 12, shadowY: 8 }],
  ['shadow half', { shadowColor: '#ff0000', shadowOpacity: 50, shadowBlur: 0, shadowX: 12, shadowY: 8 }],
  ['shadow under outline', { strokeColor: '#0000ff', strokeWidth: 4, shadowColor: '#ff0000', shadowOpacity: 100,
    shadowBlur: 0, shadowX: 12, shadowY: 8 }],
  ['plate', { plateColor: '#00ff00', plateOpacity: 100, platePadding: 10 }],
  ['plate half', { plateColor: '#00ff00', plateOpacity: 50, platePadding: 10 }],
  ['outline and plate', { strokeColor: '#ff0000', strokeWidth: 6, plateColor: '#00ff00', plateOpacity: 100, platePadding: 3 }],
];

export function measureStyles([letter, cases]) {
  const z = window.zanfora;
  z.el.canvasWidth.value = '600';
  z.el.canvasHeight.value = '400';
  z.el.bgColor.value = '#000000';
  z.state.shapes = [];
  const ctx = z.el.thumbnailCanvas.getContext('2d');
  const draw = (fields) => {
    z.state.layers = [{ ...letter, ...fields }];
    z.drawThumbnail();
    const { data } = ctx.getImageData(0, 0, 600, 400);
    return { at: (x, y) => data.slice((y * 600 + x) * 4, (y * 600 + x) * 4 + 3), bounds: z.state.layers[0].bounds };
  };
  const plain = draw({});
  const row = 200;
  const isWhite = (p) => p[0] > 128 && p[1] > 128 && p[2] > 128;
  // The plain letter's stem: its left and right edges on the middle row, its foot in the stem's column.
  let left = 0;
  while (left < 600 && !isWhite(plain.at(left, row))) left += 1;
  let right = 599;
  while (right >= 0 && !isWhite(plain.at(right, row))) right -= 1;
  const column = Math.round((left + right) / 2);
  let foot = 399;
  while (foot >= 0 && !isWhite(plain.at(column, foot))) foot -= 1;
  const results = { plain: { left, right, foot, bounds: plain.bounds } };
  for (const [name, fields] of cases) {
    const image = draw(fields);
    const redAt = (x, y) => image.at(x, y)[0];
    // Outline: how far red reaches left of the plain edge; whether the letter kept its edge.
    let outer = left;
    while (outer > 0 && image.at(outer - 1, row)[0] > 128 && image.at(outer - 1, row)[1] < 100) outer -= 1;
    let inner = 0;
    while (inner < 600 && !isWhite(image.at(inner, row))) inner += 1;
    // Shadow: where red ends right of the plain right edge (half strength), and how many columns its
    // edge takes from 90 % to 10 % of its full strength; the same below the foot.
    let full = 0;
    for (let x = right + 3; x < 600; x += 1) full = Math.max(full, redAt(x, row));
    let edge = right + 1;
    while (edge < 599 && full > 0 && redAt(edge, row) <= full / 2) edge += 1; // past an outline
    while (edge < 599 && redAt(edge, row) > full / 2) edge += 1;
    let ramp = 0;
    for (let x = right + 1; x < 600; x += 1) if (redAt(x, row) < 0.9 * full && redAt(x, row) > 0.1 * full) ramp += 1;
    let bottom = foot + 1;
    while (bottom < 399 && redAt(column + 6, bottom) > full / 2) bottom += 1;
    // Plate: the first plate column left of the letter, its green, and what lies beside it.
    let plateLeft = left;
    while (plateLeft > 0 && image.at(plateLeft - 1, row)[1] > 60 && image.at(plateLeft - 1, row)[0] < 100) plateLeft -= 1;
    results[name] = {
      ring: left - outer, letterLeft: inner, shadowEdge: edge - right, shadowBelow: bottom - foot, ramp, full,
      besideRing: [...image.at(left - 3, row)], plateLeft, plateGreen: image.at(left - 2, row)[1],
      bounds: image.bounds,
    };
  }
  return results;
}

export const measureArgs = () => [LETTER, STYLE_CASES];

// What both engines must show; `assert` is node:assert's strict API (or an adapter of expect).
export function checkStyles(seen, assert) {
  const near = (value, expected, within, what) => assert.ok(Math.abs(value - expected) <= within,
    `${what}: ${value}, expected ${expected} +- ${within}`);
  const { plain } = seen;
  assert.ok(plain.right - plain.left > 20, `a stem was found: ${JSON.stringify(plain)}`);
  const grownBy = (name, by) => {
    for (const [key, sign] of [['minX', -1], ['maxX', 1], ['minY', -1], ['maxY', 1]]) {
      near(seen[name].bounds[key], plain.bounds[key] + sign * by, 1e-9, `${name}: bounds.${key}`);
    }
  };
  for (const [name, width] of [['outline 6', 6], ['outline 2', 2]]) {
    near(seen[name].ring, width, 1, `${name}: ring width on the stem's edge`);
    near(seen[name].letterLeft, plain.left, 0, `${name}: the letter keeps its edge`);
    grownBy(name, width);
  }
  near(seen['shadow sharp'].shadowEdge, 12, 1, 'sharp shadow: x offset');
  near(seen['shadow sharp'].shadowBelow, 8, 1, 'sharp shadow: y offset');
  assert.ok(seen['shadow sharp'].ramp <= 2, `sharp shadow: edge ${seen['shadow sharp'].ramp} px`);
  near(seen['shadow sharp'].full, 255, 2, 'sharp shadow: full strength');
  near(seen['shadow blurred'].shadowEdge, 12, 1.5, 'blurred shadow: its half-strength edge stays at the offset');
  assert.ok(seen['shadow blurred'].ramp >= 6 && seen['shadow blurred'].ramp <= 14,
    `blurred shadow: edge ${seen['shadow blurred'].ramp} px for blur 8`);
  near(seen['shadow half'].full, 128, 3, 'half shadow: strength');
  grownBy('shadow sharp', 0);
  // The outline lies over the shadow: blue beside the stem, the shadow beyond it.
  const under = seen['shadow under outline'];
  assert.ok(under.besideRing[2] > 200 && under.besideRing[0] < 60, `outline over the shadow: ${under.besideRing}`);
  near(under.shadowEdge, 4 + 12, 1.5, 'shadow of the outlined letter: x offset from the plain edge');
  near(seen.plate.plateLeft, plain.bounds.minX - 10, 1, 'plate: padding left of the letter box');
  near(seen.plate.plateGreen, 255, 2, 'plate: opaque');
  near(seen['plate half'].plateGreen, 128, 3, 'half plate: strength');
  grownBy('plate', 10);
  grownBy('outline and plate', 6);
}
