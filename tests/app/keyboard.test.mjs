// The keyboard, project files and the refused browser input in the real program: the shortcut case
// table shared with the Chromium tests (keys through WebDriver, held keys through the X server),
// Ctrl+S writing real files into Downloads, a dropped File, and X key presses and clicks (xdotool)
// that a browser would act on. Ctrl+O through the GTK file chooser is in projectfile.test.mjs: under
// a driver the web view answers file choosers itself.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { START_URL, useHost, waitFor } from './lib/harness.mjs';
import { x11 } from './lib/x11.mjs';
import { forgetSaved, withoutGeneration } from './lib/saved.mjs';
import { KEYBOARD_CASES, documentSummary } from '../cases/keyboard.mjs';

const DIALOG_TITLE = '^Zanfora Desktop$';

// Visible top-level windows with their titles, from `xwininfo -root -tree`; a walk that loses a window
// destroyed meanwhile counts as seeing none yet.
function topWindows(x) {
  let tree;
  try {
    tree = execFileSync('xwininfo', ['-root', '-children'], { encoding: 'utf8', env: { ...process.env, DISPLAY: x.display } });
  } catch {
    return [];
  }
  return [...tree.matchAll(/^\s+(0x[0-9a-f]+) (?:"([^"]*)"|\(has no name\)): .*?(\d+)x(\d+)[+-]/gm)]
    .map(([, id, name = '', width, height]) => ({ id, name, width: Number(width), height: Number(height) }))
    .filter((w) => {
      try {
        return /IsViewable/.test(execFileSync('xwininfo', ['-id', w.id], { encoding: 'utf8', env: { ...process.env, DISPLAY: x.display } }));
      } catch {
        return false;
      }
    });
}

// Gives `id` the keyboard focus, then presses `keys` (xdotool key names, e.g. "ctrl+r").
function pressIn(x, id, ...keys) {
  x.xdotool('windowfocus', '--sync', id);
  x.xdotool('key', '--clearmodifiers', ...keys);
}

const WEBDRIVER_KEYS = {
  Control: '\uE009', Shift: '\uE008', Alt: '\uE00A', Delete: '\uE017', Backspace: '\uE003', Escape: '\uE00C',
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015', F1: '\uE031',
};
const webdriverKey = (name) => WEBDRIVER_KEYS[name] ?? name;

// 'Control+Shift+z' -> modifiers down, the key down and up, modifiers up.
function chordActions(chord) {
  const parts = chord.split('+').filter(Boolean);
  const keys = parts.length > 1 && chord.endsWith('+') ? [...parts, '+'] : parts;
  const down = keys.map((k) => ({ type: 'keyDown', value: webdriverKey(k) }));
  const up = keys.slice().reverse().map((k) => ({ type: 'keyUp', value: webdriverKey(k) }));
  return [...down, ...up];
}

const XDOTOOL_KEYS = { ArrowLeft: 'Left', ArrowUp: 'Up', ArrowRight: 'Right', ArrowDown: 'Down' };

const selectedPosition = (session) => session.execute(() => {
  const { state } = window.zanfora;
  const list = state.activeLayerType === 'shape' ? state.shapes : state.layers;
  const layer = list.find((entry) => entry.id === state.activeLayerId);
  return [layer.posX, layer.posY];
});

// WebDriver sends a key already held down only once, so a held key goes through the X server, whose
// auto-repeat presses it again and again until it is let go once the layer has moved at least
// `repeats + 1` times. Returns how far it went (auto-repeat may add a press or two before the release).
async function holdKey(session, x, mainWindow, step) {
  const key = XDOTOOL_KEYS[step.hold] ?? step.hold;
  const [x0, y0] = await selectedPosition(session);
  const moved = async () => {
    const [x1, y1] = await selectedPosition(session);
    return Math.abs(x1 - x0) + Math.abs(y1 - y0);
  };
  x.xdotool('windowfocus', '--sync', mainWindow);
  x.xdotool('keydown', key);
  try {
    await waitFor(async () => (await moved()) >= step.repeats + 1, 'auto-repeat to move the layer');
  } finally {
    x.xdotool('keyup', key);
  }
  await waitFor(() => session.execute(() => window.zanfora.state.historyStack.length > 1), 'the burst to be recorded');
  return moved();
}

// Runs one case; a held key's distance is compared as at least the table's, since the number of
// auto-repeats before the release is the X server's.
async function runCase(session, x, mainWindow, c) {
  let held = null;
  for (const step of c.steps) {
    if (typeof step === 'string') await session.keys(chordActions(step));
    else held = await holdKey(session, x, mainWindow, step);
  }
  const seen = await session.execute(documentSummary);
  if (held === null) return { seen, expected: c.expect };
  const [, , x0, y0] = c.expect.selected;
  const start = [0, -40];
  assert.ok(held >= Math.abs(x0 - start[0]) + Math.abs(y0 - start[1]), `${c.name}: moved ${held}`);
  return { seen: { ...seen, selected: seen.selected.slice(0, 2) }, expected: { ...c.expect, selected: c.expect.selected.slice(0, 2) } };
}

// The program on a fresh default project.
async function freshProject(session) {
  await forgetSaved(session);
  await session.navigate(START_URL);
  await session.executeAsync(() => window.zanfora.started);
}

describe('the keyboard in the program', () => {
  const host = useHost(before, after);
  let app;
  let x;
  let mainWindow;
  before(async () => {
    app = await host.open();
    await app.session.executeAsync(() => window.zanfora.started);
    x = { ...x11(host.display), display: host.display };
    mainWindow = await x.window('^Zanfora$');
  });
  after(async () => { await app?.close(); });

  test('the shortcut table', async () => {
    for (const c of KEYBOARD_CASES) {
      await freshProject(app.session);
      if (c.select) await app.session.execute((kind, id) => window.zanfora.setActiveLayer(kind, id), ...c.select);
      await app.session.execute((id) => {
        if (id) document.getElementById(id).focus();
        else document.activeElement?.blur();
      }, c.focus);
      const { seen, expected } = await runCase(app.session, x, mainWindow, c);
      assert.deepEqual(seen, expected, c.name);
      if ('helpOpen' in c) {
        assert.equal(await app.session.execute(() => document.getElementById('shortcutHelp') !== null), c.helpOpen, c.name);
      }
    }
  });

  test('Ctrl+S writes the saved record into Downloads, never over an earlier file', async () => {
    await freshProject(app.session);
    await app.session.execute(() => {
      const field = document.getElementById('fileName');
      field.value = 'poster';
      field.dispatchEvent(new Event('change'));
      document.activeElement?.blur();
    });
    await app.session.keys(chordActions('Control+d'));
    const record = withoutGeneration(await app.session.execute(() => localStorage.getItem('zanforaState')));
    await app.session.keys(chordActions('Control+s'));
    await app.session.keys(chordActions('Control+s'));
    const first = join(host.home.downloads, 'poster.zanfora');
    const second = join(host.home.downloads, 'poster (1).zanfora');
    const whole = (path) => existsSync(path) && readFileSync(path, 'utf8') === record;
    await waitFor(() => whole(first) && whole(second), 'two whole project files');
    assert.equal(JSON.parse(record).layers.length, 3);
  });

  // An X drag and drop needs a drag source on the display, which the test machine does not have:
  // the drop handler gets a real File through WebDriver instead.
  test('a file dropped on the window is opened after the question; a picture is refused with a notice', async () => {
    await freshProject(app.session);
    const drop = (name, text) => app.session.execute((fileName, content) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([content], fileName));
      const target = document.getElementById('previewPane');
      for (const type of ['dragenter', 'dragover', 'drop']) {
        target.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer }));
      }
    }, name, text);
    await drop('photo.zanfora', '\u0089PNG\r\n');
    await waitFor(() => app.session.execute(() => document.getElementById('pageNotice')?.textContent), 'the notice');
    assert.match(await app.session.execute(() => document.getElementById('pageNotice').textContent),
      /photo\.zanfora is not a project file \(its content is not JSON\)/);

    const record = JSON.parse(await app.session.execute(() => localStorage.getItem('zanforaState')));
    setTimeout(() => drop('dropped.zanfora', JSON.stringify({ ...record, fileName: 'dropped' })).catch(() => {}), 0);
    const question = await x.window(DIALOG_TITLE, 'the question before opening');
    pressIn(x, question, 'Return');
    await waitFor(() => app.session.execute(() => window.zanfora.readFields().fileName === 'dropped'), 'the dropped file');
  });

  test('reload, back and zoom keys and the mouse back button leave the page as it is', async () => {
    await freshProject(app.session);
    await app.session.execute(() => { window.stillHere = true; document.activeElement?.blur(); });
    const zoom = () => app.session.execute(() => [window.devicePixelRatio, window.innerWidth, window.visualViewport?.scale]);
    const before = await zoom();
    pressIn(x, mainWindow, 'F5', 'ctrl+r', 'ctrl+shift+r', 'alt+Left', 'ctrl+plus', 'ctrl+equal', 'ctrl+minus');
    const { width, height } = x.geometry(mainWindow);
    x.xdotool('mousemove', width - 100, height - 100, 'click', 8);
    // A key the page does handle comes after them, so once it has acted the others have been seen.
    pressIn(x, mainWindow, 'ctrl+d');
    await waitFor(() => app.session.execute(() => window.zanfora.state.layers.length === 3), 'Ctrl+D to act');
    assert.equal(await app.session.execute(() => window.stillHere === true), true, 'the page was not reloaded');
    assert.deepEqual(await zoom(), before);
  });

  test('a right click shows no menu outside text fields; a text field keeps its editing menu', async () => {
    await freshProject(app.session);
    // A GTK menu maps a 10 x 10 helper window beside its own.
    const popups = () => topWindows(x).filter((w) => w.width > 20 && w.height > 20).map((w) => w.id);
    const before = new Set(popups());
    const box = await app.session.execute(() => {
      const r = (id) => {
        const b = document.getElementById(id).getBoundingClientRect();
        return [Math.round(b.left + b.width / 2), Math.round(b.top + b.height / 2)];
      };
      return { canvas: r('thumbnailCanvas'), field: r('canvasWidth') };
    });
    x.xdotool('mousemove', ...box.canvas, 'click', 3);
    // Then a right click in the text field, whose menu does open: once it is seen, the first
    // click has had its chance to open one too.
    x.xdotool('mousemove', ...box.field, 'click', 3);
    const menu = await waitFor(() => {
      const ids = popups().filter((id) => !before.has(id));
      return ids.length ? ids : null;
    }, 'the field\'s menu');
    assert.equal(menu.length, 1, 'one menu, the text field\'s');
    pressIn(x, menu[0], 'Escape');
  });
});
