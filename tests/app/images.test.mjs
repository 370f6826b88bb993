// Image layers in the real program (WebKitGTK): the store across a real restart, the engine's own
// decoders (EXIF turn, SVG drawn as an image only), a picture pasted with Ctrl+V from another
// program's clipboard (xclip), one dropped by a real drag, and the two ways to keep the bytes
// measured side by side.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { startDragSource, useHost, waitFor } from './lib/harness.mjs';
import { x11 } from './lib/x11.mjs';
import { alphaPng, withExifOrientation, hostileSvgs, badInputs, twoColourImage } from '../cases/images.mjs';

const started = (app) => app.session.executeAsync(() => window.zanfora.started);

// Adds pictures through the page's import, as the chooser hands files over. -> the image layers.
async function addFiles(app, files) {
  return app.session.executeAsync(async (list) => {
    const z = window.zanfora;
    const entries = list.map(({ name, data }) => {
      const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
      return { name, size: bytes.length, file: new File([bytes], name), error: null };
    });
    await z.addImageFiles(entries);
    return z.state.shapes.filter((shape) => shape.type === 'image');
  }, files.map(({ name, bytes }) => ({ name, data: Buffer.from(bytes).toString('base64') })));
}

const pixel = (app, x, y) => app.session.execute((px, py) => [...window.zanfora.el.thumbnailCanvas.getContext('2d').getImageData(px, py, 1, 1).data], x, y);

async function engineJpeg(app, width, height) {
  return Buffer.from(await app.session.execute(twoColourImage, ['image/jpeg', width, height]), 'base64');
}

describe('image layers in WebKitGTK', () => {
  const host = useHost(before, after);
  let app;
  before(async () => {
    app = await host.open();
    await started(app);
    await app.session.execute(() => {
      const z = window.zanfora;
      for (const layer of z.state.layers) layer.visible = false;
      z.state.shapes = [];
      z.saveHistory();
    });
  });
  after(async () => { await app?.close(); });

  test('a JPEG with an EXIF turn stands upright; an SVG runs no script and loads nothing', async () => {
    const jpeg = withExifOrientation(await engineJpeg(app, 80, 40), 6);
    const svgs = hostileSvgs('zanfora://localhost');
    const layers = await addFiles(app, [{ name: 'phone.jpg', bytes: jpeg }, { name: 's.svg', bytes: Buffer.from(svgs.script) }]);
    assert.deepEqual(layers.map((l) => [l.naturalWidth, l.naturalHeight]), [[40, 80], [40, 20]]);
    await app.session.execute(() => { window.zanfora.state.shapes[1].posX = 300; window.zanfora.drawThumbnail(); });
    const top = await pixel(app, 600, 285);
    const bottom = await pixel(app, 600, 345);
    assert.ok(top[0] > 200 && bottom[2] > 200, `upright: top ${top}, bottom ${bottom}`);
    assert.deepEqual((await pixel(app, 885, 310)).slice(0, 3), [0, 255, 0]);
    assert.equal(await app.session.execute(() => window.svgRan ?? null), null);
  });

  test('bad input gives its notice and adds nothing', async () => {
    const before = await app.session.execute(() => [window.zanfora.state.shapes.length, localStorage.getItem('zanforaState')]);
    for (const { name, bytes, notice } of badInputs(await engineJpeg(app, 64, 64))) {
      await addFiles(app, [{ name, bytes }]);
      const shown = await app.session.execute(() => document.getElementById('pageNotice')?.textContent ?? '');
      assert.ok(shown.startsWith(notice), `${name}: ${shown}`);
    }
    assert.deepEqual(await app.session.execute(() => [window.zanfora.state.shapes.length, localStorage.getItem('zanforaState')]), before);
  });

  test('the pictures survive a real restart of the program; deleted and undone after it, one comes back', async () => {
    await app.session.execute(() => { window.zanfora.state.shapes = []; window.zanfora.saveHistory(); });
    const [layer] = await addFiles(app, [{ name: 'logo.png', bytes: alphaPng(200, 100) }]);
    await app.session.execute((id) => window.zanfora.deleteShape(id), layer.id);
    await app.close();
    app = await host.open();
    await started(app);
    assert.ok((await app.session.executeAsync(() => window.zanfora.storedImages())).includes(layer.image));
    await app.session.execute(() => document.getElementById('undoBtn').click());
    await waitFor(async () => (await pixel(app, 550, 315))[0] > 250, 'the picture drawn again');
  });

  test('Ctrl+V with a picture another program put on the clipboard adds it', async () => {
    const x = x11(host.display);
    const main = await x.window('^Zanfora$');
    const path = join(host.home.root, 'clip.png');
    writeFileSync(path, alphaPng(30, 30));
    // xclip serves the selection until another program takes it.
    const clip = spawn('xclip', ['-selection', 'clipboard', '-t', 'image/png', '-i', path], {
      env: { ...process.env, DISPLAY: host.display }, stdio: 'ignore',
    });
    try {
      await app.session.execute(() => {
        document.activeElement?.blur(); window.zanfora.state.shapes = []; window.zanfora.renderShapeList();
      });
      await new Promise((resolve) => setTimeout(resolve, 300));
      x.xdotool('windowfocus', '--sync', main);
      x.xdotool('key', '--clearmodifiers', 'ctrl+v');
      await waitFor(() => app.session.execute(() => window.zanfora.state.shapes.some((s) => s.type === 'image' && s.naturalWidth === 30)),
        'the pasted picture as a layer', 10000, 200);
    } finally {
      clip.kill();
    }
  });

  test('a picture dropped by a real drag from another program becomes a layer', async () => {
    const x = x11(host.display);
    const main = await x.window('^Zanfora$');
    const path = join(host.home.root, 'dropped image.png');
    writeFileSync(path, alphaPng(12, 6));
    const box = await app.session.execute(() => {
      const r = document.getElementById('thumbnailCanvas').getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    const frame = x.geometry(main);
    const to = [Math.round(frame.x + box.x), Math.round(frame.y + box.y)];
    const source = await startDragSource(host.display, [path]);
    try {
      const [fx, fy] = source.from;
      x.xdotool('mousemove', fx, fy, 'mousedown', 1);
      for (let i = 1; i <= 10; i++) x.xdotool('mousemove', Math.round(fx + ((to[0] - fx) * i) / 10), Math.round(fy + ((to[1] - fy) * i) / 10));
      await source.said(/^action copy$/, 'that the window takes a copy');
      x.xdotool('mouseup', 1);
      await source.said(/^ended$/, 'that the drag ended');
    } finally {
      await source.stop();
    }
    await waitFor(() => app.session.execute(() => window.zanfora.state.shapes.some((s) => s.type === 'image' && s.naturalWidth === 12)),
      'the dropped picture as a layer');
  });

  // Not a test of speed: it reports, for the note on where the bytes live, what each way costs here.
  test('the two stores side by side: IndexedDB against the bridge carrying the same bytes', async (t) => {
    const measured = await app.session.executeAsync(async () => {
      const bytes = new Uint8Array(10 * 1000 * 1000);
      for (let i = 0; i < bytes.length; i += 4096) crypto.getRandomValues(bytes.subarray(i, i + 4096));
      const z = window.zanfora;
      const t0 = performance.now();
      // The bytes under a key no layer names: the next start collects them.
      const hash = 'f'.repeat(64);
      const db = await new Promise((resolve, reject) => { const r = indexedDB.open('zanforaImages', 1); r.onsuccess = () => resolve(r.result); r.onerror = () => reject(r.error); });
      await new Promise((resolve, reject) => { const tx = db.transaction('images', 'readwrite'); tx.objectStore('images').put({ mime: 'image/png', bytes: new Blob([bytes]) }, hash); tx.oncomplete = resolve; tx.onerror = () => reject(tx.error); });
      const t1 = performance.now();
      const back = await new Promise((resolve) => { const r = db.transaction('images').objectStore('images').get(hash); r.onsuccess = () => resolve(r.result); });
      await back.bytes.arrayBuffer();
      const t2 = performance.now();
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      const base64 = btoa(text);
      const t3 = performance.now();
      const echoed = await window.__HOST__.invoke('greet', { name: base64 });
      const t4 = performance.now();
      z.collectUnnamedPictures();
      return { idbWrite: t1 - t0, idbRead: t2 - t1, base64: t3 - t2, bridgeRoundTrip: t4 - t3, echoed: echoed.length };
    });
    t.diagnostic(JSON.stringify(measured));
    assert.ok(measured.echoed > 13e6);
  });
});
