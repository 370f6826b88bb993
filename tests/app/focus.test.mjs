// The column for a keyboard-only user in the real program, with X key presses (xdotool) in the dark
// style (where a swatch of the default background was lost on its field): the tab order, card heads,
// the colour dialog opened by key, the focus ring and the swatch edges in the window's pixels, Ctrl+A,
// the FRONT badge and new cards in the column's sight. The same cases run in Chromium in
// tests/e2e/focus.spec.js.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { isDeepStrictEqual } from 'node:util';

import { START_URL, startHost, waitFor } from './lib/harness.mjs';
import { x11 } from './lib/x11.mjs';
import { documentSummary } from '../cases/keyboard.mjs';
import {
  TAB_ORDER, HEAD_CASES, SWATCH_EDGE, FOCUS_RING, startCase, focusedStop, focusStop, readsAfter, cardOverflow,
  selectedCardInView, countColour, summaryAsExpected,
} from '../cases/focus.mjs';
import { forgetSaved } from './lib/saved.mjs';

// The case tables' key names as X key names.
const X_KEYS = { Enter: 'Return', ' ': 'space', ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right', Control: 'ctrl', Shift: 'shift' };
const xKey = (press) => press === ' ' ? 'space' : press.split('+').map((k) => X_KEYS[k] ?? k).join('+');

// Places in GTK's colour dialog, from its own size (as tests/app/colour-dialog.test.mjs finds them).
const FIRST_SWATCH = [36, 28];
const SELECT = [-51, -25];

describe('the column from the keyboard in the program (dark style)', () => {
  let host;
  let app;
  let x;
  let main;
  before(async () => {
    host = await startHost({
      env: (home) => {
        const dir = join(home.env.XDG_CONFIG_HOME, 'glib-2.0', 'settings');
        mkdirSync(dir, { recursive: true });
        writeFileSync(join(dir, 'keyfile'), "[org/gnome/desktop/interface]\ncolor-scheme='prefer-dark'\n");
        return { GSETTINGS_BACKEND: 'keyfile' };
      },
    });
    app = await host.open();
    await app.session.executeAsync(() => window.zanfora.started);
    x = x11(host.display);
    main = await x.window('^Zanfora$');
  });
  after(async () => {
    await app?.close();
    await host?.stop();
  });

  const page = (fn, ...args) => app.session.execute(fn, ...args);
  const keys = (...presses) => {
    x.xdotool('windowfocus', '--sync', main);
    x.xdotool('key', '--clearmodifiers', ...presses.map(xKey));
  };

  async function freshCase() {
    await forgetSaved(app.session);
    await app.session.navigate(START_URL);
    await app.session.executeAsync(() => window.zanfora.started);
    await waitFor(() => page(() => matchMedia('(prefers-color-scheme: dark)').matches), 'the dark style');
    await page(startCase);
  }

  test('Tab goes through every control of the column in reading order, the colour pickers and card heads included', async () => {
    await freshCase();
    for (const [index, expected] of TAB_ORDER.entries()) {
      keys('Tab');
      const seen = await waitFor(async () => {
        const now = await page(focusedStop);
        return now.stop === expected || now.stop !== (TAB_ORDER[index - 1] ?? null) ? now : null;
      }, `the focus to leave ${TAB_ORDER[index - 1]}`);
      assert.equal(seen.stop, expected, `stop ${index + 1}`);
      if (seen.before) assert.ok(readsAfter(seen.before, seen.box), `${expected} comes after the stop before it on screen`);
    }
  });

  for (const c of HEAD_CASES) {
    test(`card head: ${c.name}`, async () => {
      await freshCase();
      await page(focusStop, c.focus);
      keys(...c.keys);
      const expected = { summary: c.expect, focused: c.focused };
      const read = async () => ({
        summary: summaryAsExpected(await page(documentSummary), c.expect), focused: (await page(focusedStop)).stop,
      });
      // X key presses reach the page in their own time: until they all have acted, or the wait ends.
      const seen = await waitFor(async () => {
        const now = await read();
        return isDeepStrictEqual(now, expected) ? now : null;
      }, 'the keys to act').catch(read);
      assert.deepEqual(seen, expected);
    });
  }

  test('a text card\'s colour picker is reached by Tab and opens the colour dialog on Enter; the face keeps the focus', async () => {
    await freshCase();
    await page(focusStop, 'text 1 layer-size-input');
    keys('Tab');
    await waitFor(async () => (await page(focusedStop)).stop === 'text 1 layer-color-face', 'the picker\'s face');
    const history = await page(() => window.zanfora.state.historyStack.length);
    keys('Enter');
    const dialog = await x.window('^Select Color$', 'the colour dialog opened by Enter');
    const at = ([dx, dy]) => {
      const g = x.geometry(dialog);
      return [g.x + (dx < 0 ? g.width + dx : dx), g.y + (dy < 0 ? g.height + dy : dy)];
    };
    x.click(...at(FIRST_SWATCH));
    x.click(...at(SELECT));
    await x.windowGone(dialog);
    await waitFor(() => page(() => window.zanfora.state.layers[0].textColor === '#99c1f1'), 'the chosen colour on the layer');
    assert.equal(await page(() => window.zanfora.state.historyStack.length), history + 1);
    assert.equal((await page(focusedStop)).stop, 'text 1 layer-color-face');

    // Space opens the background's dialog; Escape there cancels and changes nothing.
    await page(focusStop, 'bgColorFace');
    keys(' ');
    const second = await x.window('^Select Color$', 'the colour dialog opened by Space');
    x.xdotool('windowfocus', '--sync', second);
    x.xdotool('key', 'Escape');
    await x.windowGone(second);
    await waitFor(async () => (await page(focusedStop)).stop === 'bgColorFace', 'the focus back on the face');
    assert.equal(await page(() => window.zanfora.el.bgColor.value), '#0f172a');
    assert.equal(await page(() => window.zanfora.state.historyStack.length), history + 1);
  });

  test('the focus ring and the swatch edges show in the window\'s pixels', async () => {
    await freshCase();
    for (const stop of ['bgColorFace', 'text 2 card-head', 'shape 1 shape-type-select', 'helpBtn']) {
      const previous = TAB_ORDER[TAB_ORDER.indexOf(stop) - 1];
      if (previous) await page(focusStop, previous);
      else await page(() => document.activeElement?.blur());
      keys('Tab');
      const { box } = await waitFor(async () => {
        const now = await page(focusedStop);
        return now.stop === stop && now;
      }, stop);
      const shown = x.pixels(main);
      const grown = { left: box.left - 4, top: box.top - 4, right: box.right + 4, bottom: box.bottom + 4 };
      const ring = countColour(shown.rgb, grown, FOCUS_RING, 48);
      if (ring <= 2 * (box.right - box.left + box.bottom - box.top)) writeFileSync('/tmp/zanfora-focus-failure.png', shown.png());
      assert.ok(ring > 2 * (box.right - box.left + box.bottom - box.top), `${stop}: ${ring} ring pixels`);
    }
    await page(() => document.activeElement?.blur());
    const boxes = await page(() => [...document.querySelectorAll('input[type="color"]')].slice(0, 3).map((node) => {
      const r = node.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    }));
    const shown = x.pixels(main);
    for (const box of boxes) {
      const edge = countColour(shown.rgb, box, SWATCH_EDGE.dark);
      assert.ok(edge > box.right - box.left, `swatch at ${JSON.stringify(box)}: ${edge} edge pixels`);
    }
  });

  test('Ctrl+A outside a field selects nothing', async () => {
    await freshCase();
    // The A key's release comes after its press has been acted on.
    await page(() => {
      window.__released = 0;
      window.addEventListener('keyup', (event) => { if (event.key === 'a') window.__released += 1; }, true);
    });
    for (const [index, stop] of [null, 'text 1 card-head'].entries()) {
      if (stop) await page(focusStop, stop);
      keys('ctrl+a');
      await waitFor(() => page((n) => window.__released > n, index), 'Ctrl+A to reach the page');
      assert.notEqual(await page(() => getSelection().type), 'Range', `Ctrl+A with ${stop} focused`);
    }
  });

  test('the FRONT badge stays inside its card; a new card comes into the column\'s sight', async () => {
    await freshCase();
    await page(() => { for (let i = 0; i < 5; i += 1) window.zanfora.addShapeLayerAction('line'); });
    assert.ok(await page(() => window.zanfora.el.shapeList.scrollHeight > window.zanfora.el.shapeList.clientHeight));
    assert.ok(await page(cardOverflow) <= 0, `the badge reaches ${await page(cardOverflow)} px past its card`);

    // A low window, so that the column's foot and the text list cannot both be seen.
    x.xdotool('windowsize', main, 1280, 400);
    await waitFor(() => page(() => window.innerHeight <= 400), 'the window to be 400 px high');
    await page(() => {
      const column = document.getElementById('controlPanel');
      column.scrollTop = column.scrollHeight;
      document.getElementById('addLayerBtn').focus({ preventScroll: true });
    });
    assert.ok(await page(() => document.getElementById('layerList').getBoundingClientRect().bottom
      < document.getElementById('controlPanel').getBoundingClientRect().top), 'the text list lies above the visible part');
    keys('Enter');
    await waitFor(() => page(() => window.zanfora.state.layers.length === 3), 'NEW');
    await waitFor(() => page(selectedCardInView), 'the new card in the column\'s sight');
  });
});
