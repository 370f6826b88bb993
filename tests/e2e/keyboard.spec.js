// Keyboard shortcuts in Chromium: the case table shared with the real program, the exports, the
// shortcut list, project files (round trip and files that are no project) and new cards in sight.
import { readFile } from 'node:fs/promises';
import { test, expect, openEditor } from './helpers.js';
import { KEYBOARD_CASES, documentSummary } from '../cases/keyboard.mjs';

// The stored record carries the generation that tells a start which saved copy is newest; a
// project file is the record without it.
const withoutGeneration = (text) => {
  const record = JSON.parse(text);
  delete record.savedGeneration;
  return JSON.stringify(record);
};

async function focusOn(page, id) {
  await page.evaluate((target) => {
    if (target) document.getElementById(target).focus();
    else document.activeElement?.blur();
  }, id);
}

async function selectCard(page, [kind, id]) {
  await page.evaluate(([type, layerId]) => window.zanfora.setActiveLayer(type, layerId), [kind, id]);
}

async function press(page, step) {
  if (typeof step === 'string') {
    await page.keyboard.press(step);
    return;
  }
  for (let i = 0; i <= step.repeats; i += 1) await page.keyboard.down(step.hold);
  await page.keyboard.up(step.hold);
}

for (const c of KEYBOARD_CASES) {
  test(`keyboard: ${c.name}`, async ({ page }) => {
    await openEditor(page);
    if (c.select) await selectCard(page, c.select);
    await focusOn(page, c.focus);
    for (const step of c.steps) await press(page, step);
    expect(await page.evaluate(documentSummary)).toEqual(c.expect);
    if ('helpOpen' in c) await expect(page.locator('#shortcutHelp')).toHaveCount(c.helpOpen ? 1 : 0);
  });
}

test('Ctrl+E and Ctrl+Shift+E export PNG and WebP as the buttons do', async ({ page }) => {
  await openEditor(page);
  for (const [key, name] of [['Control+e', 'dorivevu-vor-izazoduva.png'], ['Control+Shift+E', 'dorivevu-vor-izazoduva.webp']]) {
    const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press(key)]);
    expect(download.suggestedFilename()).toBe(name);
  }
});

test('the shortcut list takes no room and lists every shortcut', async ({ page }) => {
  await openEditor(page);
  const layout = () => page.evaluate(() => [...document.querySelectorAll('body *')]
    .filter((node) => node.id !== 'shortcutHelp' && !node.closest('#shortcutHelp'))
    .map((node) => JSON.stringify(node.getBoundingClientRect())).join());
  const before = await layout();
  await page.keyboard.press('F1');
  const panel = page.locator('#shortcutHelp');
  await expect(panel).toBeVisible();
  // Opaque: the preview's text must not show through the list.
  await expect(panel).toHaveCSS('background-color', 'rgb(24, 24, 27)');
  for (const key of ['Ctrl+Z', 'Ctrl+Shift+Z / Ctrl+Y', 'Delete / Backspace', 'Ctrl+D', 'Ctrl+S', 'Ctrl+O']) {
    await expect(panel.getByText(key, { exact: true })).toBeVisible();
  }
  expect(await layout()).toBe(before);
  await page.keyboard.press('Escape');
  await expect(panel).toHaveCount(0);
});

// A project file as a File in the page, dropped on the window.
async function dropFile(page, name, text) {
  await page.evaluate(([fileName, content]) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([content], fileName, { type: '' }));
    const target = document.getElementById('previewPane');
    for (const type of ['dragenter', 'dragover', 'drop']) {
      target.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer }));
    }
  }, [name, text]);
}

const projectOf = (page) => page.evaluate(() => {
  const { state, readFields } = window.zanfora;
  return {
    layers: state.layers, shapes: state.shapes, activeLayerType: state.activeLayerType,
    activeLayerId: state.activeLayerId, historyStack: state.historyStack,
    historyIndex: state.historyIndex, fields: readFields(),
  };
});

test('project file round trip: save, reset, open gives back project, history and file name', async ({ page }) => {
  await openEditor(page);
  await page.fill('#fileName', 'my-poster');
  await page.locator('#fileName').dispatchEvent('change');
  await focusOn(page, null);
  await page.keyboard.press('Control+d');
  await page.keyboard.press('Shift+ArrowUp');
  await page.keyboard.press('Control+z');
  const saved = await projectOf(page);
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Control+s')]);
  expect(download.suggestedFilename()).toBe('my-poster.zanfora');
  const text = await readFile(await download.path(), 'utf8');
  expect(text).toBe(withoutGeneration(await page.evaluate(() => localStorage.getItem('zanforaState'))));

  page.once('dialog', (dialog) => dialog.accept());
  await Promise.all([page.waitForEvent('load'), page.click('#resetBtn')]);
  await page.evaluate(() => window.zanfora.started);
  expect((await projectOf(page)).fields.fileName).toBe('dorivevu-vor-izazoduva');

  const questions = [];
  page.on('dialog', (dialog) => { questions.push(dialog.message()); dialog.accept(); });
  await page.evaluate((content) => window.zanfora.openProjectFile(new File([content], 'my-poster.zanfora')), text);
  expect(questions).toEqual(['プロジェクトファイルを開きますか？現在の編集内容は上書きされます。']);
  expect(await projectOf(page)).toEqual(saved);
  expect(withoutGeneration(await page.evaluate(() => localStorage.getItem('zanforaState')))).toBe(text);
  await expect(page.locator('#undoBtn')).toBeEnabled();
  await expect(page.locator('#redoBtn')).toBeEnabled();

  // After a restart the opened project is the saved one.
  await page.reload();
  await page.evaluate(() => window.zanfora.started);
  expect(await projectOf(page)).toEqual(saved);
});

test('a dropped project file opens after the question; Cancel keeps the project', async ({ page }) => {
  await openEditor(page);
  const record = await page.evaluate(() => localStorage.getItem('zanforaState'));
  const changed = JSON.stringify({ ...JSON.parse(record), fileName: 'dropped', layers: [JSON.parse(record).layers[0]] });
  let answer = false;
  page.on('dialog', (dialog) => (answer ? dialog.accept() : dialog.dismiss()));
  await dropFile(page, 'dropped.zanfora', changed);
  await page.waitForTimeout(0);
  const before = await projectOf(page);
  expect(before.layers).toHaveLength(2);
  answer = true;
  await dropFile(page, 'dropped.zanfora', changed);
  await expect.poll(() => page.evaluate(() => window.zanfora.readFields().fileName)).toBe('dropped');
  expect((await projectOf(page)).layers).toHaveLength(1);
});

test('every file of one drop is taken in the order dropped', async ({ page }) => {
  await openEditor(page);
  const record = JSON.parse(await page.evaluate(() => localStorage.getItem('zanforaState')));
  const named = (fileName) => JSON.stringify({ ...record, fileName, layers: [record.layers[0]] });
  const questions = [];
  page.on('dialog', (dialog) => {
    questions.push(dialog.message());
    if (questions.length === 1) dialog.dismiss(); else dialog.accept();
  });
  await page.evaluate(([first, last]) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([first], 'first.zanfora'));
    transfer.items.add(new File(['not a record'], 'notes.txt'));
    transfer.items.add(new File([last], 'last.zanfora'));
    const target = document.getElementById('controlPanel');
    for (const type of ['dragenter', 'dragover', 'drop']) {
      target.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer }));
    }
  }, [named('first'), named('last')]);
  // The first is asked about first and kept out; the last opens.
  await expect.poll(() => page.evaluate(() => window.zanfora.readFields().fileName)).toBe('last');
  expect(questions).toHaveLength(2);
  await expect(page.locator('#pageNotice')).toHaveText(/notes\.txt is not a project file/);
});

// What the desktop program's host sends for a drop from another program (the files' bytes as Base64,
// or why a file was not read), in the order dropped.
const hostDrop = (page, files) => page.evaluate((list) => {
  const base64 = (text) => btoa(String.fromCharCode(...new TextEncoder().encode(text)));
  window.dispatchEvent(new CustomEvent('hostdrop', {
    detail: { files: list.map(({ text, ...file }) => ({ ...file, data: text === undefined ? null : base64(text) })) },
  }));
}, files);

test('a project in the host\'s drop opens after the question, with its bytes as they were', async ({ page }) => {
  await openEditor(page);
  const record = JSON.parse(await page.evaluate(() => localStorage.getItem('zanforaState')));
  const text = JSON.stringify({ ...record, fileName: 'ポスター 1', layers: [{ ...record.layers[0], text: 'ドロップ' }] });
  const questions = [];
  page.on('dialog', (dialog) => { questions.push(dialog.message()); dialog.accept(); });
  await hostDrop(page, [{ name: 'ポスター 1.zanfora', size: text.length, text, error: null }]);
  await expect.poll(() => page.evaluate(() => window.zanfora.readFields().fileName)).toBe('ポスター 1');
  expect(await page.evaluate(() => window.zanfora.state.layers.map((layer) => layer.text))).toEqual(['ドロップ']);
  expect(questions).toEqual(['プロジェクトファイルを開きますか？現在の編集内容は上書きされます。']);
});

const UNREAD_FILES = [
  ['a folder', { name: 'pictures', size: 4096, error: 'it is a folder' }, 'Not opened: pictures cannot be read (it is a folder).'],
  ['a file too large to read', { name: 'huge.png', size: 70 * 1024 * 1024, error: 'it is larger than 64 MB' },
    'Not opened: huge.png is larger than 32 MB, so it is no project file.'],
  ['an address that is no file here', { name: 'https://example.com/a.zanfora', size: 0, error: 'it is not a file on this computer' },
    'Not opened: https://example.com/a.zanfora cannot be read (it is not a file on this computer).'],
];

for (const [what, file, notice] of UNREAD_FILES) {
  test(`${what} in the host's drop changes nothing and the notice says why`, async ({ page }) => {
    await openEditor(page);
    const before = await projectOf(page);
    const questions = [];
    page.on('dialog', (dialog) => { questions.push(dialog.message()); dialog.accept(); });
    await hostDrop(page, [file]);
    await expect(page.locator('#pageNotice')).toHaveText(notice);
    expect(questions).toEqual([]);
    expect(await projectOf(page)).toEqual(before);
  });
}

const BAD_FILES = [
  ['not JSON', 'picture.zanfora', '\u0089PNG not a record', /is not a project file \(its content is not JSON\)/],
  ['JSON that is no record', 'list.zanfora', '[1, 2, 3]', /is not a project file \(it holds no saved project\)/],
  ['JSON null', 'null.zanfora', 'null', /is not a project file \(it holds no saved project\)/],
  ['an object of other things', 'other.zanfora', '{"name":"x"}', /is not a project file \(it holds no saved project\)/],
  ['a record whose layers are no list', 'broken.zanfora', '{"layers":{"id":1}}', /is not a project file \(layers is not a list\)/],
];

for (const [what, name, content, reason] of BAD_FILES) {
  test(`a file that is ${what} changes nothing and the notice says why`, async ({ page }) => {
    await openEditor(page);
    const before = await projectOf(page);
    const storedBefore = await page.evaluate(() => localStorage.getItem('zanforaState'));
    const questions = [];
    page.on('dialog', (dialog) => { questions.push(dialog.message()); dialog.accept(); });
    await dropFile(page, name, content);
    await expect(page.locator('#pageNotice')).toHaveText(reason);
    await expect(page.locator('#pageNotice')).toContainText(name);
    expect(questions).toEqual([]);
    expect(await projectOf(page)).toEqual(before);
    expect(await page.evaluate(() => localStorage.getItem('zanforaState'))).toBe(storedBefore);
  });
}

test('a file too large to be a project is refused before it is read', async ({ page }) => {
  await openEditor(page);
  const before = await projectOf(page);
  const opened = await page.evaluate(() => {
    const big = new File([new Uint8Array(33 * 1024 * 1024)], 'huge.zanfora');
    return window.zanfora.openProjectFile(big);
  });
  expect(opened).toBe(false);
  await expect(page.locator('#pageNotice')).toContainText('huge.zanfora is larger than 32 MB');
  expect(await projectOf(page)).toEqual(before);
});

// The selected card inside its list's visible box, once the smooth scroll has settled.
const cardInSight = (page) => page.evaluate(() => {
  const { state, el } = window.zanfora;
  const shapes = state.activeLayerType === 'shape';
  const list = el(shapes ? 'shapeList' : 'layerList');
  const card = list.children[(shapes ? state.shapes : state.layers).findIndex((l) => l.id === state.activeLayerId)];
  const view = list.getBoundingClientRect();
  const box = card.getBoundingClientRect();
  return box.top >= view.top - 0.5 && box.bottom <= view.bottom + 0.5;
});

// The column may scroll too, to bring a list that lies outside its visible part into sight.
const pageScroll = (page) => page.evaluate(() => [window.scrollX, window.scrollY,
  document.getElementById('previewPane').scrollTop]);

test('new layers are scrolled into sight in their list without moving the page or the preview', async ({ page }) => {
  await page.setViewportSize({ width: 1280, height: 720 });
  await openEditor(page);
  const scroll = await pageScroll(page);
  for (let i = 0; i < 8; i += 1) await page.click('#addLayerBtn');
  await expect.poll(() => cardInSight(page)).toBe(true);
  expect(await page.evaluate(() => window.zanfora.el.layerList.scrollTop)).toBeGreaterThan(0);

  for (let i = 0; i < 6; i += 1) await page.selectOption('#addShapeSelect', 'ring');
  await expect.poll(() => cardInSight(page)).toBe(true);
  await focusOn(page, null);
  await page.keyboard.press('Control+d');
  await expect.poll(() => cardInSight(page)).toBe(true);
  expect(await page.evaluate(() => window.zanfora.el.shapeList.scrollTop)).toBeGreaterThan(0);

  page.on('dialog', (dialog) => dialog.accept());
  await page.selectOption('#presetSelect', '0');
  await expect.poll(() => cardInSight(page)).toBe(true);
  expect(await pageScroll(page)).toEqual(scroll);
});

test('Ctrl+O offers .zanfora files and opens the chosen one after the question', async ({ page }) => {
  await openEditor(page);
  const record = JSON.parse(await page.evaluate(() => localStorage.getItem('zanforaState')));
  page.on('dialog', (dialog) => dialog.accept());
  await focusOn(page, null);
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.keyboard.press('Control+o')]);
  expect(chooser.isMultiple()).toBe(false);
  expect(await chooser.element().getAttribute('accept')).toBe('.zanfora');
  await chooser.setFiles({
    name: 'chosen.zanfora', mimeType: 'application/octet-stream',
    buffer: Buffer.from(JSON.stringify({ ...record, fileName: 'chosen' })),
  });
  await expect.poll(() => page.evaluate(() => window.zanfora.readFields().fileName)).toBe('chosen');
});

test('no shortcut acts while the program\'s colour dialog is open', async ({ page }) => {
  await openEditor(page);
  const report = (phase) => page.evaluate((p) => window.dispatchEvent(new CustomEvent('hostcolourchooser',
    { detail: { phase: p, colour: p === 'open' ? '#0f172a' : null } })), phase);
  await focusOn(page, null);
  await report('open');
  await page.keyboard.press('Delete');
  await page.keyboard.press('Control+d');
  expect((await page.evaluate(documentSummary)).layers).toBe(2);
  await report('close');
  await page.keyboard.press('Delete');
  expect((await page.evaluate(documentSummary)).layers).toBe(1);
});

test('no shortcut acts while a layer is being dragged', async ({ page }) => {
  await openEditor(page);
  const point = await page.evaluate(() => {
    const { state, el } = window.zanfora;
    const b = state.layers[0].bounds;
    const canvas = el('thumbnailCanvas');
    const box = canvas.getBoundingClientRect();
    return [box.left + ((b.minX + b.maxX) / 2) * (box.width / canvas.width),
      box.top + ((b.minY + b.maxY) / 2) * (box.height / canvas.height)];
  });
  await page.mouse.move(...point);
  await page.mouse.down();
  expect(await page.evaluate(() => window.zanfora.state.isDragging)).toBe(true);
  await page.keyboard.press('Delete');
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('Control+z');
  await page.mouse.up();
  const seen = await page.evaluate(documentSummary);
  expect([seen.layers, seen.history]).toEqual([2, 2]);
});
