// The colour pickers as the desktop program drives them: its host runs the colour dialog and reports
// each step to the page. Here the reports stand in for the dialog; the program's own run of the same
// cases with the real dialog is tests/app/colour-dialog.test.mjs.
import { test } from '@playwright/test';
import assert from 'node:assert/strict';
import { openEditor } from './helpers.js';
import { CHOOSER_EVENT } from '../../web/src/ui/colourdialog.js';
import { DIALOG_CASES, PICKERS, SWATCHES, checkCase, pickerState, watchPage } from '../cases/colour-dialog.mjs';

// Colours a drag across the custom plane passes through, as the dialog reports them.
const DRAG = Array.from({ length: 12 }, (_, i) => `#${(0x30 + i * 12).toString(16)}1f${(0x80 - i * 8).toString(16)}`);

const report = (page, phase, colour) => page.evaluate(([name, detail]) =>
  window.dispatchEvent(new CustomEvent(name, { detail })), [CHOOSER_EVENT, { phase, colour }]);

for (const c of DIALOG_CASES) {
  test(`colour dialog: ${c.name}`, async ({ page }) => {
    await openEditor(page);
    await page.evaluate(watchPage, CHOOSER_EVENT);
    const selector = PICKERS[c.picker];
    const read = () => page.evaluate(pickerState, selector);
    const before = await read();
    // The activation that opens the dialog, then the host's report of it.
    await page.evaluate((s) => document.querySelector(s).dispatchEvent(new MouseEvent('click', { bubbles: true })), selector);
    await report(page, 'open', before.picker);
    let shown = before.picker;
    const during = [];
    for (const step of c.steps) {
      const [verb, arg] = step.split(' ');
      if (verb === 'swatch' || verb === 'drag') {
        for (shown of verb === 'swatch' ? [SWATCHES[Number(arg)][0]] : DRAG) await report(page, 'value', shown);
        during.push(await read());
      } else if (verb !== 'custom') {
        await report(page, 'close', verb === 'select' ? shown : null);
      }
    }
    checkCase(c, before, during, await read(), assert.ok);
  });
}
