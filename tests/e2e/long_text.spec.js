// A stored text far too long to lay out (megabytes in one layer): start-up still composes, the
// preview lays out only its beginning, and neither the record nor the card loses any of it.
// The same steps run in the real program (tests/app/long_text.test.mjs).
import { test, expect } from '@playwright/test';
import { openEditor } from './helpers.js';
import { EXPECTED, LINE, REPEAT, composed, startedWithLongText, storeLongText } from '../cases/long_text.mjs';

test('start-up with a text of megabytes composes, and the record and the card keep all of it', async ({ page }) => {
  test.slow();
  await openEditor(page);
  await page.evaluate(storeLongText, [LINE, REPEAT]);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e));
  await page.reload();
  await page.waitForFunction(composed, null, { timeout: 120000 });
  expect(await page.evaluate(startedWithLongText)).toEqual(EXPECTED);
  expect(errors).toEqual([]);
});
