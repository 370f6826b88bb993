// The page's questions in the real program: the program's own GTK dialog (title, no address,
// modal to the window, Enter on the default button, Escape and OK) answered with real X key
// presses; and, for the automation build started with ZANFORA_DRIVER_DIALOGS, the web view's own
// dialog answered through WebDriver's alert commands. (While the program's own dialog is up, the
// driver reads its question and refuses other commands as "unexpected alert open", but its accept
// and dismiss reach only the web view's own dialog.)
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';

import { START_URL, useHost, waitFor } from './lib/harness.mjs';
import { x11 } from './lib/x11.mjs';
import { forgetSaved } from './lib/saved.mjs';

const RESET_QUESTION = 'プロジェクトを初期化しますか？保存されたデータは完全に消去されます。';
const PRESET_QUESTION = 'プリセットを適用しますか？現在の編集内容は上書きされます。';

// The questions are asked from a later task, so that the command that asks returns at once
// (the page's script then waits in the question).
const askReset = (session) => session.execute(() => {
  setTimeout(() => document.getElementById('resetBtn').click(), 0);
});
const askPreset = (session) => session.execute(() => {
  setTimeout(() => {
    const menu = document.getElementById('presetSelect');
    menu.value = '0';
    menu.dispatchEvent(new Event('change'));
  }, 0);
});

async function freshProject(session) {
  await forgetSaved(session);
  await session.navigate(START_URL);
  await session.executeAsync(() => window.zanfora.started);
  await session.execute(() => { window.notReloaded = true; });
}

const pageSeen = (session) => session.execute(() => ({
  notReloaded: window.notReloaded === true,
  layers: window.zanfora.state.layers.map((l) => l.text),
  history: window.zanfora.state.historyStack.length,
  preset: document.getElementById('presetSelect').value,
}));

describe('the program\'s own question dialogs', () => {
  const host = useHost(before, after);
  let app;
  let x;
  let mainWindow;
  before(async () => {
    app = await host.open();
    await app.session.executeAsync(() => window.zanfora.started);
    x = x11(host.display);
    mainWindow = await x.window('^Zanfora$');
  });
  after(async () => { await app?.close(); });

  // Waits for the dialog, checks what the window manager would show, and answers with `keys`.
  async function answer(keys, question) {
    const dialog = await x.window('^Zanfora Desktop$', 'the question dialog');
    assert.equal(await app.session.alertText(), question);
    assert.equal(x.xdotool('getwindowname', dialog), 'Zanfora Desktop');
    x.xdotool('windowfocus', '--sync', dialog);
    x.xdotool('key', '--clearmodifiers', keys);
    await x.windowGone(dialog);
    return dialog;
  }

  test('the reset asks under the product name, modal to the window, with Cancel as the default', async () => {
    await freshProject(app.session);
    await app.session.keys([{ type: 'keyDown', value: '\uE017' }, { type: 'keyUp', value: '\uE017' }]);
    const edited = await pageSeen(app.session);
    assert.equal(edited.layers.length, 1);

    await askReset(app.session);
    const dialog = await x.window('^Zanfora Desktop$', 'the reset question');
    const prop = (name) => execFileSync('xprop', ['-id', dialog, '-notype', name],
      { encoding: 'utf8', env: { ...process.env, DISPLAY: host.display } });
    assert.match(prop('_NET_WM_NAME'), /^_NET_WM_NAME = "Zanfora Desktop"$/m);
    assert.doesNotMatch(prop('WM_NAME'), /JavaScript|zanfora:\/\//);
    assert.match(prop('WM_TRANSIENT_FOR'), new RegExp(`window id # 0x${Number(mainWindow).toString(16)}$`, 'm'));
    assert.match(prop('_NET_WM_STATE'), /_NET_WM_STATE_MODAL/);
    // The driver reads the question the page asked; its accept does not reach the program's own
    // dialog, which stays up until the user answers.
    assert.equal(await app.session.alertText(), RESET_QUESTION);
    await app.session.acceptAlert();
    assert.equal(await x.window('^Zanfora Desktop$'), dialog);
    // Enter takes the default: Cancel. Nothing is erased.
    x.xdotool('windowfocus', '--sync', dialog);
    x.xdotool('key', '--clearmodifiers', 'Return');
    await x.windowGone(dialog);
    assert.deepEqual(await pageSeen(app.session), edited);

    // Escape is Cancel too.
    await askReset(app.session);
    await answer('Escape', RESET_QUESTION);
    assert.deepEqual(await pageSeen(app.session), edited);

    // OK (its mnemonic, Alt+O) erases and reloads.
    await askReset(app.session);
    await answer('alt+o', RESET_QUESTION);
    await waitFor(() => app.session.execute(() => window.notReloaded !== true && window.zanfora?.state.layers.length === 2)
      .catch(() => false), 'the reset to reload the page');
  });

  test('a preset asks with OK as the default; Escape keeps the project and the menu', async () => {
    await freshProject(app.session);
    const start = await pageSeen(app.session);
    await askPreset(app.session);
    await answer('Escape', PRESET_QUESTION);
    assert.deepEqual(await pageSeen(app.session), { ...start, preset: '' });

    await askPreset(app.session);
    await answer('Return', PRESET_QUESTION);
    const applied = await pageSeen(app.session);
    assert.notDeepEqual(applied.layers, start.layers);
    assert.equal(applied.history, start.history + 1);
    assert.equal(applied.preset, '0');
  });
});

describe('the web view\'s dialogs for the driver (ZANFORA_DRIVER_DIALOGS)', () => {
  const host = useHost(before, after, { env: { ZANFORA_DRIVER_DIALOGS: '1' } });
  let app;
  before(async () => {
    app = await host.open();
    await app.session.executeAsync(() => window.zanfora.started);
  });
  after(async () => { await app?.close(); });

  test('alert commands read and answer both questions', async () => {
    await freshProject(app.session);
    const start = await pageSeen(app.session);
    await askReset(app.session);
    assert.equal(await waitFor(() => app.session.alertText().catch(() => null), 'the reset question'), RESET_QUESTION);
    await app.session.dismissAlert();
    assert.deepEqual(await pageSeen(app.session), start);

    await askPreset(app.session);
    assert.equal(await waitFor(() => app.session.alertText().catch(() => null), 'the preset question'), PRESET_QUESTION);
    await app.session.acceptAlert();
    await waitFor(async () => (await pageSeen(app.session)).preset === '0', 'the preset to apply');
  });
});
