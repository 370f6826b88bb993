// The Ctrl+O file chooser on a small screen (1280 x 800, the window's own size): GTK would ask for
// a chooser sized from its font (1096 x 822 here), taller than the screen, its buttons out of
// reach. It fits the screen's work area instead.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';

import { chooserIn } from './lib/chooser.mjs';
import { useProgram, waitFor } from './lib/harness.mjs';
import { x11 } from './lib/x11.mjs';

const SCREEN = { width: 1280, height: 800 };
const program = useProgram(before, after, { screen: `${SCREEN.width}x${SCREEN.height}` });

test('the file chooser fits a 1280 x 800 screen', async (t) => {
  const x = x11(program.display.display);
  const main = await x.window('^Zanfora$', 'the main window', 60000);
  const chooserOf = chooserIn(program.display.display, x);
  // Ctrl+O acts once the page has started, as Ctrl+S does: its project file shows when.
  await waitFor(() => {
    chooserOf.press(main, 'ctrl+s');
    return existsSync(join(program.home.downloads, 'dorivevu-vor-izazoduva.zanfora'));
  }, 'the page to start', 30000, 1000);

  const chooser = await chooserOf.open(main);
  const box = x.geometry(chooser);
  t.diagnostic(`chooser ${box.width} x ${box.height} at ${box.x}, ${box.y}`);
  assert.ok(box.width >= 400 && box.height >= 300, `a usable chooser: ${JSON.stringify(box)}`);
  assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= SCREEN.width && box.y + box.height <= SCREEN.height,
    `the chooser ${JSON.stringify(box)} on the screen ${JSON.stringify(SCREEN)}`);
  chooserOf.press(chooser, 'Escape');
  await x.windowGone(chooser);
});
