// The add-shape menu's "IMAGE…" in the program as a user starts it (no driver: under WebDriver the
// engine would answer the file chooser itself). Real X input opens the menu's popup and picks the
// entry; the program's own chooser must open, list only pictures and start in Pictures; the
// picture chosen there becomes a layer, seen in the window's pixels and, after a restart, in the
// saved record and the store. The automation build only measures the page's boxes first and reads
// the result at the end, in the same home.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { buildDir, startHost, waitFor } from './lib/harness.mjs';
import { chooserIn } from './lib/chooser.mjs';
import { x11 } from './lib/x11.mjs';
import { pngBytes } from '../cases/images.mjs';

// Tall enough for the whole popup of the menu under the window's lower half.
const SCREEN = '1920x1080';
const MAGENTA = [255, 0, 255];
// 300 x 200, opaque magenta: drawn centred, under the default project's text.
const PICTURE = pngBytes(300, 200, () => [...MAGENTA, 255]);

let host;
before(async () => { host = await startHost({ screen: SCREEN }); });
after(async () => { await host?.stop(); });

// The boxes the page lays out in the window (CSS pixels are window pixels here).
function pageBoxes() {
  const box = (node) => {
    const r = node.getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  };
  const menu = document.getElementById('addShapeSelect');
  const canvas = window.zanfora.el.thumbnailCanvas;
  return { menu: box(menu), entries: menu.options.length, last: menu.options[menu.options.length - 1].textContent,
    canvas: box(canvas), canvasWidth: canvas.width };
}

const distance = (a, b) => Math.max(...a.map((c, i) => Math.abs(c - b[i])));

test('IMAGE… opens the program\'s chooser on pictures in Pictures, and the picture chosen becomes a layer', async (t) => {
  let app = await host.open();
  await app.session.executeAsync(() => window.zanfora.started);
  const boxes = await app.session.execute(pageBoxes);
  await app.close();
  assert.equal(boxes.last, 'IMAGE…');

  // A text file sorted before the picture: listed only where the chooser is not narrowed to pictures.
  const pictures = join(host.home.home, 'Pictures');
  mkdirSync(pictures);
  writeFileSync(join(pictures, 'a-notes.txt'), 'not a picture\n');
  writeFileSync(join(pictures, 'b-face.png'), PICTURE);

  const env = { ...process.env, ...host.home.env, DISPLAY: host.display, LANG: 'C.UTF-8' };
  delete env.WAYLAND_DISPLAY;
  delete env.DBUS_SESSION_BUS_ADDRESS;
  const program = spawn(join(buildDir(), 'zanfora'), [], { env, stdio: 'ignore' });
  try {
    const x = x11(host.display);
    const chooserOf = chooserIn(host.display, x);
    const main = await x.window('^Zanfora$', 'the main window', 60000);
    const at = x.geometry(main);
    const { canvas } = boxes;
    const scale = boxes.canvasWidth / canvas.width;
    // Canvas pixel (cx, cy) on the screen; the picture's box is 450..750 x 215..415 of 1200 x 630.
    const onScreen = (cx, cy) => [at.x + canvas.x + cx / scale, at.y + canvas.y + cy / scale];
    const probe = onScreen(470, 235);
    const colourAt = () => {
      const image = x.pixels(main);
      return image.rgb(Math.round(probe[0] - at.x), Math.round(probe[1] - at.y));
    };
    // The page has drawn the default project (its circle's green, not the picture's magenta).
    await waitFor(() => distance(colourAt(), [15, 23, 42]) > 40, 'the first composition', 30000, 300);
    assert.ok(distance(colourAt(), MAGENTA) > 60, `before: ${colourAt()}`);

    const windows = chooserOf.windows();
    // The window takes clicks a moment after its first picture: clicked until the popup shows.
    const [popup] = await waitFor(() => {
      const found = chooserOf.newWindows(windows, 50, 50);
      if (found.length) return found;
      x.click(at.x + boxes.menu.x + boxes.menu.width / 2, at.y + boxes.menu.y + boxes.menu.height / 2);
      return null;
    }, 'the menu\'s popup', 30000, 1500);
    const list = x.geometry(popup);
    const row = list.height / boxes.entries;
    x.click(list.x + list.width / 2, list.y + list.height - row / 2);

    const [chooser] = await waitFor(() => {
      const found = chooserOf.newWindows(windows).filter((id) => id !== popup);
      return found.length ? found : null;
    }, 'the file chooser the entry opens');
    const box = x.geometry(chooser);
    t.diagnostic(`chooser ${box.width} x ${box.height}; popup ${list.width} x ${list.height}`);
    // The first file listed, taken with the keyboard: in Pictures, narrowed to pictures, the picture.
    await chooserOf.takeFirst(chooser);

    await waitFor(() => distance(colourAt(), MAGENTA) <= 8, 'the picture drawn in the window', 30000, 300);
  } finally {
    if (program.exitCode === null) {
      program.kill('SIGTERM');
      await once(program, 'exit');
    }
  }

  app = await host.open();
  await app.session.executeAsync(() => window.zanfora.started);
  const saved = await app.session.executeAsync(async () => {
    const record = JSON.parse(localStorage.getItem('zanforaState'));
    return { shapes: record.shapes, stored: await window.zanfora.storedImages() };
  });
  await app.close();
  const images = saved.shapes.filter((shape) => shape.type === 'image');
  assert.equal(images.length, 1, JSON.stringify(saved.shapes));
  assert.deepEqual({ ...images[0], image: undefined, id: undefined }, {
    image: undefined, id: undefined, type: 'image', naturalWidth: 300, naturalHeight: 200, width: 300, opacity: 100,
    flipX: false, posX: 0, posY: 0, visible: true, isFront: false,
  });
  assert.deepEqual(saved.stored, [images[0].image]);
});
