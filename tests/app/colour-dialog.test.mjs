// The colour pickers with GTK's "Select Color" dialog, worked with the real pointer: what the page
// shows while the dialog is open, and what it records and writes when it closes.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';

import { useHost, waitFor } from './lib/harness.mjs';
import { x11 } from './lib/x11.mjs';
import { CHOOSER_EVENT } from '../../web/src/ui/colourdialog.js';
import { DIALOG_CASES, PICKERS, SWATCHES, checkCase, pickerState, watchPage } from '../cases/colour-dialog.mjs';

// Places in the dialog, from its own size: the palette's swatches are 52 x 34 px apart from the
// first one's centre, the buttons sit in its lower right corner, and the custom editor's colour plane
// covers the middle of that editor.
const swatchAt = (column, row) => [36 + column * 52, 28 + row * 34];
const SELECT = [-51, -25];
const CANCEL = [-141, -25];
const PLANE_DRAG = [[0.3, 0.2], [0.8, 0.7]];

describe('colour dialog in the program', () => {
  const host = useHost(before, after);
  let app;
  let screen;
  before(async () => {
    app = await host.open();
    await app.session.executeAsync(() => window.zanfora.started);
    await app.session.execute(watchPage, CHOOSER_EVENT);
    screen = x11(host.display);
  });
  after(async () => { await app?.close(); });

  const read = (selector) => app.session.execute(pickerState, selector);

  async function openDialog(selector) {
    const main = screen.geometry(await screen.window('^Zanfora$'));
    const box = await app.session.execute((s) => {
      const r = document.querySelector(s).getBoundingClientRect();
      return [r.x + r.width / 2, r.y + r.height / 2];
    }, selector);
    screen.click(main.x + box[0], main.y + box[1]);
    const id = await screen.window('^Select Color$');
    await waitFor(async () => {
      const seen = await read(selector);
      return seen.reports === 1 && !seen.closed;
    }, 'the page to hear the dialog open');
    // Offsets from the right or bottom edge are negative.
    const at = ([dx, dy]) => {
      const g = screen.geometry(id);
      return [g.x + (dx < 0 ? g.width + dx : dx), g.y + (dy < 0 ? g.height + dy : dy)];
    };
    return { id, at };
  }

  for (const c of DIALOG_CASES) {
    test(c.name, async () => {
      const selector = PICKERS[c.picker];
      const before = await read(selector);
      const dialog = await openDialog(selector);
      const during = [];
      try {
        for (const step of c.steps) {
          const [verb, arg] = step.split(' ');
          if (verb === 'swatch') {
            const [colour, column, row] = SWATCHES[Number(arg)];
            screen.click(...dialog.at(swatchAt(column, row)));
            during.push(await waitFor(async () => {
              const seen = await read(selector);
              return seen.shown === colour && seen;
            }, `the dialog to show ${colour}`));
          } else if (verb === 'custom') {
            const palette = screen.geometry(dialog.id);
            screen.click(...dialog.at(swatchAt(0, 6)));  // "+", under the palette's "Custom" caption
            await waitFor(() => screen.geometry(dialog.id).height !== palette.height, 'the custom editor');
          } else if (verb === 'drag') {
            const g = screen.geometry(dialog.id);
            const [from, to] = PLANE_DRAG.map(([fx, fy]) => [g.x + fx * g.width, g.y + fy * g.height]);
            const start = await read(selector);
            screen.drag(from, to, 20);
            // GTK may merge motion events under load: a few reports, and a colour of the plane, suffice.
            during.push(await waitFor(async () => {
              const seen = await read(selector);
              return seen.reports >= start.reports + 2 && seen.shown !== start.shown && seen;
            }, 'the drag to reach the page'));
          } else {
            screen.click(...dialog.at(verb === 'select' ? SELECT : CANCEL));
          }
        }
      } catch (error) {
        writeFileSync(`/tmp/zanfora-colour-dialog-failure.png`, screen.pixels(dialog.id).png());
        throw error;
      }
      await screen.windowGone(dialog.id);
      const after = await waitFor(async () => {
        const seen = await read(selector);
        return seen.closed && seen;
      }, 'the page to hear the dialog close');
      checkCase(c, before, during, after, assert.ok);
    });
  }
});
