// Start-up on damaged saved records: the named ones from bug reports and over a thousand seeded
// mutations of valid records, each through the page's own start-up, then NEW, undo and redo.
import { test, expect } from '@playwright/test';
import { openEditor } from './helpers.js';
import { KEY, DAMAGED_KEY, validRecords, namedRecords, mutants, checkStartUps } from '../cases/saved-records.mjs';

const SEED = 11;
// ZANFORA_MUTATIONS runs more (or fewer); the default keeps make test short on a busy machine.
const COUNT = Number(process.env.ZANFORA_MUTATIONS || 1200);
const BATCH = 200;

async function brokenStartUps(page, texts) {
  const broken = [];
  for (let start = 0; start < texts.length; start += BATCH) {
    const batch = texts.slice(start, start + BATCH);
    const found = await page.evaluate(checkStartUps, { texts: batch, key: KEY, damagedKey: DAMAGED_KEY });
    broken.push(...found.map(([i, what]) => [start + i, what]));
  }
  return broken;
}

test('every named damaged record starts a working editor', async ({ page }) => {
  await openEditor(page);
  const named = namedRecords();
  const broken = await brokenStartUps(page, named.map(([, text]) => text));
  console.log(`named damaged records (Chromium): tried ${named.length}, broken ${broken.length}`);
  expect(broken.map(([i, what]) => `${named[i][0]}: ${what}`)).toEqual([]);
});

// Several pages at once, each in a context of its own (its own storage), so the run takes a
// fraction of the time one page would.
const PAGES = 4;

test(`${COUNT} seeded mutations of valid records all start a working editor`, async ({ browser }) => {
  test.setTimeout(300_000);
  const texts = mutants(SEED, COUNT);
  const share = Math.ceil(texts.length / PAGES);
  const results = await Promise.all(Array.from({ length: PAGES }, async (_, n) => {
    const context = await browser.newContext();
    const page = await context.newPage();
    await openEditor(page);
    const found = await brokenStartUps(page, texts.slice(n * share, (n + 1) * share));
    await context.close();
    return found.map(([i, what]) => [n * share + i, what]);
  }));
  const broken = results.flat();
  const kinds = new Map();
  for (const [, what] of broken) kinds.set(what.slice(0, 60), (kinds.get(what.slice(0, 60)) ?? 0) + 1);
  // "Unusable": start-up threw, or no preview, cards, NEW, undo or redo; the rest wrote back an unsound
  // record or lost the stored text.
  const unusable = broken.filter(([, what]) => /threw|uncaught|preview|cards|NEW|undo|redo/.test(what)).length;
  console.log(`saved-record mutations (Chromium, seed ${SEED}): tried ${texts.length}, broken ${broken.length}` +
    ` (${unusable} left the editor unusable)`);
  for (const [what, n] of [...kinds].sort((a, b) => b[1] - a[1]).slice(0, 15)) console.log(`  ${n} x ${what}`);
  expect(broken.slice(0, 5).map(([i, what]) => `#${i} ${what}: ${texts[i].slice(0, 300)}`)).toEqual([]);
});

test('the valid records start a working editor', async ({ page }) => {
  await openEditor(page);
  expect(await brokenStartUps(page, validRecords())).toEqual([]);
});
