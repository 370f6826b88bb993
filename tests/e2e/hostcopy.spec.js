// The page's side of the host's copy of the saved record, with a stand-in host: every stored record
// handed over, a failed write said in the lasting notice until a write succeeds, and the start's
// choice of the newest copy that reads.
import { test, expect, openEditor } from './helpers.js';

// A host that keeps copies in memory: `copies` its {current, previous} texts, `kept` what the page
// handed over, `answer` what a keep answers.
const STAND_IN = (copies) => {
  window.hostLog = { kept: [], answer: { failure: null, attempts: 0 } };
  const generation = (text) => Number(/"savedGeneration":(\d+)\}$/.exec(text ?? '')?.[1] ?? 0);
  window.__HOST__ = {
    invoke: async (command, args) => {
      if (command === 'store:keep_saved') {
        window.hostLog.kept.push(args.text);
        return window.hostLog.answer;
      }
      if (command === 'store:read_saved' && !args) {
        const info = (text) => (text === undefined ? null : { generation: generation(text), bytes: 1 });
        return { current: info(copies.current), previous: info(copies.previous), failure: null, attempts: 0 };
      }
      if (command === 'store:read_saved') {
        const text = copies[args.copy];
        return { text: text && text.startsWith('{') ? text : null, damaged: [] };
      }
      throw new Error(`Command ${command} not found`);
    },
  };
};

const lasting = (page) => page.evaluate(() => (document.getElementById('lastingNotice')?.isConnected
  ? document.getElementById('lastingNotice').textContent : ''));

test('every stored record goes to the host; a failed write is said until one succeeds', async ({ page }) => {
  await page.addInitScript(STAND_IN, {});
  await openEditor(page);
  await page.evaluate(() => { window.hostLog.answer = { failure: 'not enough space in /p', attempts: 1 }; });
  await page.click('#addLayerBtn');
  await expect.poll(() => lasting(page)).toBe('CHANGES ARE NOT BEING SAVED: not enough space in /p');
  const handed = await page.evaluate(() => window.hostLog.kept.at(-1));
  expect(handed).toBe(await page.evaluate(() => localStorage.getItem('zanforaState')));
  expect(JSON.parse(handed).layers).toHaveLength(3);

  // The host's own word that a write succeeded; an older answer arriving late changes nothing.
  await page.evaluate(() => window.dispatchEvent(new CustomEvent('hostsavedcopy', { detail: { failure: null, attempts: 2 } })));
  expect(await lasting(page)).toBe('');
  await page.evaluate(() => window.dispatchEvent(new CustomEvent('hostsavedcopy',
    { detail: { failure: 'not enough space in /p', attempts: 1 } })));
  expect(await lasting(page)).toBe('');
});

test('a start opens the newest copy that reads, and says so', async ({ browser }) => {
  const record = (fileName, generation) => JSON.stringify({
    layers: [{ id: 1, text: fileName, posX: 0, posY: 0 }], shapes: [], historyStack: [], fileName, savedGeneration: generation,
  });
  const legacy = JSON.stringify({ layers: [{ id: 1, text: 'legacy' }], shapes: [], fileName: 'legacy' });
  const cases = [
    // [what, local storage, host copies, opened file name, notice]
    ['the host copy is newer', record('local', 3), { current: record('host', 9), previous: record('older', 8) }, 'host', /older/],
    ['no local record', null, { current: record('host', 9) }, 'host', /lost its saved data/],
    ['local record unreadable', '{"layers":[', { current: record('host', 9) }, 'host', /could not be read/],
    ['the latest copy damaged', record('local', 3), { current: '\u0000garbage', previous: record('previous', 8) }, 'previous', /older/],
    ['local is the newest', record('local', 10), { current: record('host', 9) }, 'local', null],
    ['a local record of an earlier release', legacy, { current: record('host', 9) }, 'legacy', null],
  ];
  for (const [what, local, copies, opened, notice] of cases) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.addInitScript(STAND_IN, copies);
    await page.addInitScript((text) => {
      if (sessionStorage.getItem('seeded')) return;
      sessionStorage.setItem('seeded', '1');
      if (text !== null) localStorage.setItem('zanforaState', text);
    }, local);
    await openEditor(page);
    expect(await page.evaluate(() => window.zanfora.readFields().fileName), what).toBe(opened);
    const shown = await page.evaluate(() => document.getElementById('pageNotice')?.textContent ?? '');
    if (notice) expect(shown, what).toMatch(notice);
    else expect(shown, what).toBe('');
    // The next write goes above every generation seen.
    const seen = Math.max(...[local, ...Object.values(copies)].map((t) => Number(/"savedGeneration":(\d+)\}$/.exec(t ?? '')?.[1] ?? 0)));
    await page.click('#addLayerBtn');
    const generation = await page.evaluate(() => JSON.parse(localStorage.getItem('zanforaState')).savedGeneration);
    expect(generation, what).toBeGreaterThan(seen);
    await context.close();
  }
});
