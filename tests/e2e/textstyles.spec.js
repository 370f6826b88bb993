// The text styles on the preview's pixels in Chromium; the same cases run in the real program
// (tests/app/textstyles.test.mjs).
import assert from 'node:assert/strict';
import { test, openEditor } from './helpers.js';
import { measureStyles, measureArgs, checkStyles } from '../cases/textstyles.mjs';

test('outline ring, shadow offset and blur, and plate box measured on a letter', async ({ page }) => {
  await openEditor(page);
  const seen = await page.evaluate(measureStyles, measureArgs());
  checkStyles(seen, assert);
});
