// The drop-down menus in the program under a light and a dark GTK theme: their used style and boxes
// (the table Chromium runs too), and the pixels of the real window: the page's background, border and
// arrow, and a readable label, where WebKitGTK would draw the theme's own buttons.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';

import { startHost } from './lib/harness.mjs';
import { x11 } from './lib/x11.mjs';
import { MENUS, checkMenus, readMenus } from '../cases/menus.mjs';

const THEMES = { light: 'Adwaita', dark: 'Adwaita:dark' };

const rgbOf = (hex) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
const distance = (a, b) => Math.max(...a.map((c, i) => Math.abs(c - b[i])));

// The pixel of `box` (x0, y0, x1, y1, window pixels) nearest to `colour`, and how near it is.
function nearest(image, [x0, y0, x1, y1], colour) {
  let best = { d: Infinity };
  for (let y = Math.floor(y0); y < Math.ceil(y1); y++) {
    for (let x = Math.floor(x0); x < Math.ceil(x1); x++) {
      const d = distance(image.rgb(x, y), colour);
      if (d < best.d) best = { d, at: [x, y], rgb: image.rgb(x, y) };
    }
  }
  return best;
}

for (const [theme, gtkTheme] of Object.entries(THEMES)) {
  describe(`menus in the program, GTK theme ${gtkTheme}`, () => {
    let host;
    let app;
    let seen;
    before(async () => {
      host = await startHost({ env: { GTK_THEME: gtkTheme } });
      app = await host.open();
      await app.session.executeAsync(() => window.zanfora.started);
      seen = await app.session.execute(readMenus, MENUS);
    });
    after(async () => {
      await app?.close();
      await host?.stop();
    });

    test('flat, in the page\'s colours and sizes, with the page\'s arrow', () => {
      checkMenus(theme, seen, assert.ok);
    });

    test('the window shows each menu\'s background, border, arrow and a readable label', async () => {
      const screen = x11(host.display);
      const id = await screen.window('^Zanfora$');
      const origin = screen.geometry(id);
      const image = screen.pixels(id);
      const failures = [];
      MENUS.forEach((m, i) => {
        const [bx, by, w, h] = seen.menus[i].box;
        const [x, y] = [bx, by];  // the web view fills the window; 1 CSS px is 1 pixel
        const c = m.colours[theme];
        const mid = y + h / 2;
        const check = (what, box, colour, tolerance) => {
          const found = nearest(image, box, rgbOf(colour));
          if (found.d > tolerance) failures.push(`${m.name}: ${what} ${colour} not drawn (nearest ${found.rgb} at ${found.at})`);
        };
        // Just inside the left edge, before the label: the background.
        check('background', [x + m.border + 1, mid - 1, x + m.border + 2, mid], c.bg, 3);
        if (m.border) check('border', [x, mid - 1, x + 1, mid], c.border, 3);
        // The arrow in the right inset, in the text colour.
        const [, padRight, , padLeft] = m.padding;
        check('arrow', [x + w - padRight, mid - 3, x + w - padLeft + 4 - 4, mid + 3], c.text, 8);
        // The label, in the text colour on the background.
        check('label', [x + padLeft, y + 2, x + w - padRight, y + h - 2], c.text, 40);
      });
      if (failures.length) {
        writeFileSync(`/tmp/zanfora-menus-${theme}.png`, image.png({ x: 0, y: 0, width: 340, height: origin.height }));
      }
      assert.deepEqual(failures, [], `see /tmp/zanfora-menus-${theme}.png`);
    });
  });
}
