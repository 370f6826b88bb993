// The saved project across reloads: the first record, document, history position and file name
// coming back, the reset, unreadable and partly unusable records, and a history past the quota.
import { test, expect, openEditor } from './helpers.js';

const KEY = 'zanforaState';
const RESET_QUESTION = 'プロジェクトを初期化しますか？保存されたデータは完全に消去されます。';

const storedText = (page) => page.evaluate((key) => localStorage.getItem(key), KEY);
const stored = async (page) => JSON.parse(await storedText(page));
const pageState = (page) => page.evaluate(() => {
  const { state, readFields } = window.zanfora;
  return {
    layers: state.layers, shapes: state.shapes, activeLayerType: state.activeLayerType,
    activeLayerId: state.activeLayerId, historyStack: state.historyStack, historyIndex: state.historyIndex,
    fields: { ...readFields(), bgColorText: document.getElementById('bgColorText').value },
  };
});

// The page's own storage warnings; the GL driver may log warnings of its own.
const ownWarning = (message) => message.type() === 'warning'
  && /^(保存データの読み込みスキップ|ローカル環境のセキュリティ制限により保存スキップ|保存容量の上限のため.*を削除して保存):/.test(message.text());

async function reopen(page) {
  await page.reload();
  await page.waitForFunction(() => window.zanfora && window.zanfora.started);
  await page.evaluate(() => window.zanfora.started);
}

// Stores `text` as the record and starts the page on it; returns the console warnings.
async function startWith(page, text) {
  await openEditor(page);
  await page.evaluate(([key, value]) => localStorage.setItem(key, value), [KEY, text]);
  const warnings = [];
  page.on('console', (message) => { if (ownWarning(message)) warnings.push(message.text()); });
  await reopen(page);
  return warnings;
}

test('the first start records the default project as one snapshot and stores it', async ({ page }) => {
  await openEditor(page);
  const record = await stored(page);
  expect(record.historyStack).toHaveLength(1);
  expect(record.historyIndex).toBe(0);
  expect(record.layers.map((l) => l.text)).toEqual(['INTEGRATED ENGINE', 'THREE.JS GRAPHICS / 2D CANVAS TEXT']);
  expect(record.fileName).toBe('dorivevu-vor-izazoduva');
  expect(await storedText(page)).not.toMatch(/": |, "/);
  await expect(page.locator('#undoBtn')).toBeDisabled();
  await expect(page.locator('#redoBtn')).toBeDisabled();
});

test('a reload keeps document, history position and file name; undo and redo go on across it', async ({ page }) => {
  await openEditor(page);
  await page.click('#addLayerBtn');
  await page.selectOption('#addShapeSelect', 'ring');
  await page.fill('#fileName', ' cover final ');
  await page.locator('#fileName').dispatchEvent('change');
  await page.click('#undoBtn'); // back before the ring, forward still possible
  const before = await pageState(page);
  expect(before.historyIndex).toBe(1);

  await reopen(page);
  expect(await pageState(page)).toEqual(before);
  await expect(page.locator('#undoBtn')).toBeEnabled();
  await expect(page.locator('#redoBtn')).toBeEnabled();
  await expect(page.locator('#shapeList > div')).toHaveCount(2);

  await page.click('#redoBtn');
  await reopen(page);
  let after = await pageState(page);
  expect(after.historyIndex).toBe(2);
  expect(after.shapes.map((s) => s.type)).toEqual(['circle', 'star', 'ring']);
  expect(after.fields.fileName).toBe(' cover final ');

  await page.click('#undoBtn');
  await page.click('#undoBtn');
  await reopen(page);
  after = await pageState(page);
  expect(after.historyIndex).toBe(0);
  expect(after.layers).toHaveLength(2);
  expect(after.fields.fileName).toBe(' cover final '); // undo never changes the name
  await expect(page.locator('#undoBtn')).toBeDisabled();
});

test('the file name is stored without a snapshot', async ({ page }) => {
  await openEditor(page);
  await page.fill('#fileName', '表紙');
  await page.locator('#fileName').dispatchEvent('change');
  const record = await stored(page);
  expect(record.fileName).toBe('表紙');
  expect(record.historyStack).toHaveLength(1);
});

test('reset: Cancel changes nothing, OK starts over with the default project', async ({ page }) => {
  await openEditor(page);
  await page.click('#addLayerBtn');
  await page.fill('#fileName', 'kept');
  await page.locator('#fileName').dispatchEvent('change');
  const record = await storedText(page);
  const questions = [];

  page.once('dialog', (dialog) => { questions.push(dialog.message()); dialog.dismiss(); });
  await page.click('#resetBtn');
  expect(await storedText(page)).toBe(record);
  expect((await pageState(page)).layers).toHaveLength(3);

  page.once('dialog', (dialog) => { questions.push(dialog.message()); dialog.accept(); });
  await Promise.all([page.waitForEvent('load'), page.click('#resetBtn')]);
  await page.waitForFunction(() => window.zanfora && window.zanfora.started);
  await page.evaluate(() => window.zanfora.started);
  expect(questions).toEqual([RESET_QUESTION, RESET_QUESTION]);
  const fresh = await pageState(page);
  expect(fresh.layers).toHaveLength(2);
  expect(fresh.historyStack).toHaveLength(1);
  expect(fresh.fields.fileName).toBe('dorivevu-vor-izazoduva');
  expect((await stored(page)).historyStack).toHaveLength(1);
});

test('an unreadable record warns, is kept aside, starts the default project and is overwritten at once', async ({ page }) => {
  const warnings = await startWith(page, '{"layers":[');
  expect(warnings).toHaveLength(1);
  expect(warnings[0]).toMatch(/^保存データの読み込みスキップ: SyntaxError.*（読めなかった保存データは zanforaState\.damaged に残しました）$/s);
  expect(await page.evaluate(() => localStorage.getItem('zanforaState.damaged'))).toBe('{"layers":[');
  const record = await stored(page);
  expect(record.historyStack).toHaveLength(1);
  expect(record.historyIndex).toBe(0);
  expect(record.layers[0].text).toBe('INTEGRATED ENGINE');
});

test('a stored record is taken over as the reading rules say', async ({ page }) => {
  const snapshot = {
    layers: [{ id: 7, text: 'SNAP', fontFamily: "'Oswald', sans-serif", fontSize: 40, textColor: '#ffffff',
      isBold: false, isItalic: false, isUnderline: false, posX: 0, posY: 0, visible: true }],
    shapes: [], activeLayerType: 'text', activeLayerId: 7,
    canvasWidth: '800', canvasHeight: '400', bgColor: '#224466', gridDivX: '', gridDivY: '5',
  };
  const record = {
    layers: [{ ...snapshot.layers[0], text: 'CURRENT' }], shapes: [], activeLayerType: 'shape', activeLayerId: 0,
    historyStack: [snapshot], canvasWidth: '', canvasHeight: '500', bgColor: '#abcdef',
    gridDivX: '3', gridDivY: 0, fileName: '',
  }; // no historyIndex: the last snapshot
  await startWith(page, JSON.stringify({ ...record, historyStack: [snapshot, snapshot] }));
  const loaded = await pageState(page);
  expect(loaded.layers[0].text).toBe('CURRENT');
  expect([loaded.activeLayerType, loaded.activeLayerId]).toEqual(['shape', 1]);
  expect(loaded.historyIndex).toBe(1);
  expect(loaded.fields).toEqual({
    canvasWidth: '1200', canvasHeight: '500', bgColor: '#abcdef', bgColorText: '#abcdef',
    gridDivX: '3', gridDivY: '12', fileName: 'dorivevu-vor-izazoduva',
  });
  await expect(page.locator('#undoBtn')).toBeEnabled();
  await expect(page.locator('#redoBtn')).toBeDisabled();

  await page.click('#undoBtn');
  const restored = await pageState(page);
  expect(restored.historyIndex).toBe(0);
  expect(restored.layers[0].text).toBe('SNAP');
  expect(restored.fields).toMatchObject({ canvasWidth: '800', gridDivX: '12', gridDivY: '5', bgColorText: '#224466' });
});

test('past the storage quota the oldest snapshots give way and the latest work survives a reload', async ({ page }) => {
  await openEditor(page);
  const warnings = [];
  page.on('console', (message) => { if (ownWarning(message)) warnings.push(message.text()); });
  // About 10 million UTF-16 units of history, well past any browser's local-storage quota.
  const result = await page.evaluate(() => {
    const z = window.zanfora;
    const filler = 'x'.repeat(20000);
    const first = z.state.historyStack[0];
    for (let i = 1; i <= 500; i += 1) {
      z.state.historyStack.push({ ...first, layers: [{ ...first.layers[0], text: `${i} ${filler}` }] });
    }
    z.state.historyIndex = z.state.historyStack.length - 1;
    z.state.layers[0].text = 'LATEST WORK';
    z.saveHistory();
    const record = JSON.parse(localStorage.getItem('zanforaState'));
    return {
      storedLength: record.historyStack.length, storedIndex: record.historyIndex,
      memoryLength: z.state.historyStack.length, memoryIndex: z.state.historyIndex,
      storedCurrent: record.historyStack[record.historyIndex].layers[0].text,
    };
  });
  expect(warnings).toHaveLength(1);
  // Saved after all, so the warning does not say the save was skipped: it says what was dropped.
  expect(warnings[0]).toMatch(new RegExp(`^保存容量の上限のため古い履歴 ${502 - result.storedLength} 件を削除して保存: QuotaExceededError`));
  expect(result.storedLength).toBeLessThan(502);
  expect(result.storedLength).toBeGreaterThan(100);
  expect(result.memoryLength).toBe(result.storedLength);
  expect(result.storedIndex).toBe(result.storedLength - 1);
  expect(result.memoryIndex).toBe(result.storedIndex);
  expect(result.storedCurrent).toBe('LATEST WORK');

  await reopen(page);
  const loaded = await pageState(page);
  expect(loaded.layers[0].text).toBe('LATEST WORK');
  expect(loaded.historyStack).toHaveLength(result.storedLength);
  await page.click('#undoBtn');
  expect((await pageState(page)).layers[0].text).toMatch(/^500 x/);
});

// Fills local storage with another item until only `room` UTF-16 units are left beside the record.
const FILL_STORAGE = (room) => {
  const record = localStorage.getItem('zanforaState');
  const fits = (n) => {
    try {
      localStorage.setItem('filler', 'x'.repeat(n));
      return true;
    } catch {
      localStorage.removeItem('filler');
      return false;
    }
  };
  let low = 0;
  let high = 1 << 24;
  while (high - low > 1) {
    const mid = Math.floor((low + high) / 2);
    if (fits(mid)) low = mid; else high = mid;
  }
  fits(Math.max(0, low - room));
  return record.length;
};

test('while storage is full a lasting notice says so; the next write that fits takes it away', async ({ page }) => {
  await openEditor(page);
  const notice = page.locator('#lastingNotice');
  await expect(notice).toHaveCount(0);
  const warnings = [];
  page.on('console', (message) => { if (ownWarning(message)) warnings.push(message.text()); });
  await page.evaluate(FILL_STORAGE, 100);
  const before = await storedText(page);

  await page.click('#addLayerBtn');
  await page.click('#addLayerBtn');
  await expect(notice).toBeVisible();
  await expect(notice).toHaveText('CHANGES ARE NOT BEING SAVED: STORAGE IS FULL');
  await expect(notice).toHaveAttribute('role', 'status');
  expect(await storedText(page)).toBe(before);
  expect(warnings.at(-1)).toMatch(/^ローカル環境のセキュリティ制限により保存スキップ: QuotaExceededError/);
  // Still not saved after the next edit, still said.
  await page.click('#undoBtn');
  await expect(notice).toBeVisible();

  await page.evaluate(() => localStorage.removeItem('filler'));
  await page.click('#redoBtn');
  await expect(notice).toBeHidden();
  expect((await stored(page)).layers).toHaveLength(4);
});
