// The drop-down menus in Chromium, in both palettes; the program runs the same table under a light and
// a dark GTK theme (tests/app/menus.test.mjs). The column's scrollbar is shown, as on a desktop, so
// that the boxes are those of the program's window.
import { test } from '@playwright/test';
import assert from 'node:assert/strict';
import { openEditor } from './helpers.js';
import { MENUS, checkMenus, readMenus } from '../cases/menus.mjs';

test.use({
  viewport: { width: 1280, height: 800 },
  launchOptions: { executablePath: '/usr/bin/chromium', ignoreDefaultArgs: ['--hide-scrollbars'] },
});

for (const theme of ['light', 'dark']) {
  test(`menus: flat, in the page's ${theme} colours, with the page's arrow`, async ({ page }) => {
    await page.emulateMedia({ colorScheme: theme });
    await openEditor(page);
    checkMenus(theme, await page.evaluate(readMenus, MENUS), assert.ok);
  });
}
