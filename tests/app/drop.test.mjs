// Files dropped on the program's window by a real drag from another program: the stand-in drag
// source offers `text/uri-list` as file managers do (file:// URIs, percent-encoded, CRLF lines), the
// X pointer presses on it, moves onto the window and releases there. A project file opens as Ctrl+O
// would, after the program's own question (answered with X keys); anything else gets the page's
// notice and changes nothing; the web view never loads a dropped file as a page.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { START_URL, startDragSource, useHost, waitFor } from './lib/harness.mjs';
import { x11 } from './lib/x11.mjs';

const OPEN_QUESTION = 'プロジェクトファイルを開きますか？現在の編集内容は上書きされます。';

describe('files dropped on the window', () => {
  const host = useHost(before, after);
  let app;
  let x;
  let main;
  let defaultRecord;
  before(async () => {
    app = await host.open();
    await app.session.executeAsync(() => window.zanfora.started);
    x = x11(host.display);
    main = await x.window('^Zanfora$');
    defaultRecord = JSON.parse(await app.session.execute(() => localStorage.getItem('zanforaState')));
  });
  after(async () => { await app?.close(); });

  // A project file named `name` whose one layer says `text`.
  function project(name, text) {
    const path = join(host.home.root, `${name}.zanfora`);
    writeFileSync(path, JSON.stringify({ ...defaultRecord, fileName: name, layers: [{ ...defaultRecord.layers[0], text }] }));
    return path;
  }

  const seen = () => app.session.execute(() => ({
    url: location.href,
    fileName: window.zanfora.readFields().fileName,
    layers: window.zanfora.state.layers.map((layer) => layer.text),
    stored: localStorage.getItem('zanforaState'),
    notice: document.getElementById('pageNotice')?.isConnected ? document.getElementById('pageNotice').textContent : null,
  }));

  // The centre of the page element `id` on the screen (the window has no frame: no window manager).
  async function centreOf(id) {
    const box = await app.session.execute((which) => {
      const r = document.getElementById(which).getBoundingClientRect();
      return { x: r.left + Math.min(r.width / 2, 150), y: r.top + Math.min(r.height / 2, 60) };
    }, id);
    const frame = x.geometry(main);
    return [frame.x + box.x, frame.y + box.y];
  }

  // Press on the source, move onto `to` and release once the window has said it takes the drop.
  async function drop(files, to) {
    const source = await startDragSource(host.display, files);
    try {
      const [fx, fy] = source.from;
      x.xdotool('mousemove', fx, fy, 'mousedown', 1);
      for (let i = 1; i <= 10; i++) {
        x.xdotool('mousemove', Math.round(fx + ((to[0] - fx) * i) / 10), Math.round(fy + ((to[1] - fy) * i) / 10));
      }
      await source.said(/^action copy$/, 'that the window takes a copy');
      x.xdotool('mouseup', 1);
      await source.said(/^ended$/, 'that the drag ended');
    } finally {
      await source.stop();
    }
  }

  // The program's own question, read through the driver and answered with `key` (Return is OK).
  // (A drop leaves GTK's 1 x 1 helper window of drags mapped off the screen, under the same name.)
  async function answer(key) {
    const dialog = await waitFor(() => {
      try {
        return x.xdotool('search', '--onlyvisible', '--name', '^Zanfora Desktop$').split('\n')
          .find((id) => x.geometry(id).width > 1) ?? null;
      } catch {
        return null;  // nothing matches yet
      }
    }, 'the question before opening');
    assert.equal(await app.session.alertText(), OPEN_QUESTION);
    x.xdotool('windowfocus', '--sync', dialog);
    x.xdotool('key', '--clearmodifiers', key);
    await x.windowGone(dialog);
  }

  for (const [where, id] of [['preview', 'previewPane'], ['column', 'controlPanel']]) {
    test(`a project file dropped on the ${where} opens after the question`, async () => {
      const name = `dropped on the ${where} ドロップ`;
      await drop([project(name, `ON THE ${where.toUpperCase()}`)], await centreOf(id));
      await answer('Return');
      const after = await waitFor(async () => {
        const now = await seen();
        return now.fileName === name && now;
      }, 'the dropped project to open');
      assert.deepEqual(after.layers, [`ON THE ${where.toUpperCase()}`]);
      assert.equal(JSON.parse(after.stored).fileName, name);
      assert.equal(after.url, START_URL);
    });
  }

  test('a file that is no project gives the notice and changes nothing', async () => {
    const before = await seen();
    const path = join(host.home.root, 'notes 1.txt');
    writeFileSync(path, 'shopping list');
    await drop([path], await centreOf('previewPane'));
    const after = await waitFor(async () => {
      const now = await seen();
      return now.notice && now;
    }, 'the notice');
    assert.equal(after.notice, 'Not opened: notes 1.txt is not a project file (its content is not JSON).');
    assert.deepEqual({ ...after, notice: null }, { ...before, notice: null });
    await assert.rejects(app.session.alertText(), /no such alert/i);
  });

  test('several files in one drop are taken in the order dropped', async () => {
    const first = project('first of three', 'FIRST');
    const notes = join(host.home.root, 'notes.txt');
    writeFileSync(notes, '{"name":"not a project"}');
    const last = project('last of three', 'LAST');
    await drop([first, notes, last], await centreOf('previewPane'));
    // The first is asked about first (and kept out), the last is opened; the one between is refused.
    await answer('Escape');
    await answer('Return');
    const after = await waitFor(async () => {
      const now = await seen();
      return now.fileName === 'last of three' && now;
    }, 'the last project to open');
    assert.deepEqual(after.layers, ['LAST']);
    assert.equal(after.notice, 'Not opened: notes.txt is not a project file (it holds no saved project).');
  });
});
