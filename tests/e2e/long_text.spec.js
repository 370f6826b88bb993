// A stored text far too long to lay out (megabytes in one layer): start-up still composes, the
// preview lays out only its beginning, and neither the record nor the card loses any of it.
import { test, expect } from '@playwright/test';
import { openEditor } from './helpers.js';

const LINE = 'ABCDEFGHI\n';
const REPEAT = 230000; // 2.3 M characters, a 5 MB record with its snapshot: Chromium's quota allows no more
const LAID_OUT_LINES = 1001; // the first 10,000 characters: 1,000 lines and the empty one after them

test('start-up with a text of megabytes composes, and the record and the card keep all of it', async ({ page }) => {
  test.slow();
  await openEditor(page);
  await page.evaluate(([line, repeat]) => {
    const text = line.repeat(repeat);
    const record = JSON.parse(localStorage.getItem('zanforaState'));
    record.layers[0].text = text;
    record.historyStack[record.historyIndex].layers[0].text = text;
    localStorage.setItem('zanforaState', JSON.stringify(record));
  }, [LINE, REPEAT]);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e));
  await page.reload();
  await page.waitForFunction(() => window.zanfora && window.zanfora.state.layers.some((l) => l.bounds), null, { timeout: 120000 });

  const seen = await page.evaluate(() => {
    const layer = window.zanfora.state.layers[0];
    const card = document.querySelector('.layer-text-input');
    return {
      kept: layer.text.length, slots: (layer.bounds.maxY - layer.bounds.minY) / (1.3 * layer.fontSize),
      stored: JSON.parse(localStorage.getItem('zanforaState')).layers[0].text.length,
      card: card.value.length, readOnly: card.readOnly,
    };
  });
  expect(seen).toEqual({ kept: LINE.length * REPEAT, slots: LAID_OUT_LINES, stored: LINE.length * REPEAT, card: 10000, readOnly: true });

  // The card hands over the whole text before the user can change a letter of it.
  await page.locator('.layer-text-input').first().focus();
  expect(await page.evaluate(() => {
    const card = document.querySelector('.layer-text-input');
    return { card: card.value.length, readOnly: card.readOnly, same: card.value === window.zanfora.state.layers[0].text };
  })).toEqual({ card: LINE.length * REPEAT, readOnly: false, same: true });

  // An edit elsewhere records and writes the project with the whole text still in it.
  await page.locator('#addLayerBtn').click();
  await page.waitForFunction((n) => JSON.parse(localStorage.getItem('zanforaState')).layers.length === n, 3);
  expect(await page.evaluate(() => JSON.parse(localStorage.getItem('zanforaState')).layers[0].text.length)).toBe(LINE.length * REPEAT);
  expect(errors).toEqual([]);
});
