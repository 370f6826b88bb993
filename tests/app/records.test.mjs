// Start-up on damaged saved records in the real program: the named records and a few hundred seeded
// mutations through the page's own start-up in WebKitGTK, some by a real restart of the program, and
// the notice of a full storage.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { useHost, waitFor } from './lib/harness.mjs';
import { forgetSaved } from './lib/saved.mjs';
import { KEY, DAMAGED_KEY, namedRecords, mutants, checkStartUps } from '../cases/saved-records.mjs';

const SEED = 1511;
const COUNT = Number(process.env.ZANFORA_APP_MUTATIONS || 300);
const BATCH = 50;

async function openEditor(host) {
  const app = await host.open();
  await app.session.executeAsync(() => window.zanfora.started);
  return app;
}

async function brokenStartUps(session, texts) {
  const broken = [];
  for (let start = 0; start < texts.length; start += BATCH) {
    const found = await session.executeAsync(checkStartUps,
      { texts: texts.slice(start, start + BATCH), key: KEY, damagedKey: DAMAGED_KEY });
    broken.push(...found.map(([i, what]) => [start + i, what]));
  }
  return broken;
}

describe('damaged saved records in the real program', () => {
  const host = useHost(before, after);

  test('the named records and seeded mutations all start a working editor', async () => {
    const app = await openEditor(host);
    const named = namedRecords();
    const namedBroken = await brokenStartUps(app.session, named.map(([, text]) => text));
    const texts = mutants(SEED, COUNT);
    const broken = await brokenStartUps(app.session, texts);
    const unusable = broken.filter(([, what]) => /threw|uncaught|preview|cards|NEW|undo|redo/.test(what)).length;
    console.log(`saved-record mutations (WebKitGTK, seed ${SEED}): tried ${texts.length}, broken ${broken.length}` +
      ` (${unusable} left the editor unusable); named records broken: ${namedBroken.length} of ${named.length}`);
    assert.deepEqual(namedBroken.map(([i, what]) => `${named[i][0]}: ${what}`), []);
    assert.deepEqual(broken.slice(0, 5).map(([i, what]) => `#${i} ${what}: ${texts[i].slice(0, 300)}`), []);
    await app.close();
  });

  test('a real restart on damaged records: the editor starts, the damaged text is kept aside', async () => {
    // Every tenth named record and a few mutations, each through a whole run of the program.
    const texts = [...namedRecords().filter((_, i) => i % 10 === 0).map(([, text]) => text), ...mutants(SEED + 1, 2)];
    for (const text of texts) {
      let app = await openEditor(host);
      await app.session.execute((key, value) => localStorage.setItem(key, value), KEY, text);
      await app.close();
      app = await openEditor(host);
      const seen = await app.session.execute((key, damagedKey, value) => {
        const { state, el } = window.zanfora;
        const canvas = el.thumbnailCanvas;
        return {
          composed: canvas.width > 0 && canvas.getContext('2d').getImageData(0, 0, 1, 1).data[3] === 255,
          cards: el.layerList.children.length === state.layers.length && el.shapeList.children.length === state.shapes.length,
          kept: localStorage.getItem(key) === value || localStorage.getItem(damagedKey) === value,
        };
      }, KEY, DAMAGED_KEY, text);
      assert.deepEqual(seen, { composed: true, cards: true, kept: true }, text.slice(0, 200));
      await app.close();
    }
  });

  test('a full storage shows a lasting notice until a write fits again', async () => {
    // A first start, so that dropping old snapshots cannot make room: the program's own copy of the
    // saved project would otherwise bring the last run's history back.
    let app = await openEditor(host);
    await forgetSaved(app.session);
    await app.close();
    app = await openEditor(host);
    const { session } = app;
    const noticeText = () => session.execute(() => {
      const box = document.getElementById('lastingNotice');
      return box && box.isConnected ? box.textContent : null;
    });
    assert.equal(await noticeText(), null);
    await session.execute(() => {
      const fits = (n) => {
        try { localStorage.setItem('filler', 'x'.repeat(n)); return true; } catch { localStorage.removeItem('filler'); return false; }
      };
      let low = 0;
      let high = 1 << 24;
      while (high - low > 1) {
        const mid = Math.floor((low + high) / 2);
        if (fits(mid)) low = mid; else high = mid;
      }
      fits(Math.max(0, low - 100));
    });
    await session.click(await session.findElement('#addLayerBtn'));
    await session.click(await session.findElement('#addLayerBtn'));
    assert.equal(await waitFor(noticeText, 'the notice'), 'CHANGES ARE NOT BEING SAVED: STORAGE IS FULL');
    await session.execute(() => localStorage.removeItem('filler'));
    await session.click(await session.findElement('#undoBtn'));
    assert.equal(await noticeText(), null);
    const stored = await session.execute((key) => JSON.parse(localStorage.getItem(key)).layers.length, KEY);
    assert.equal(stored, 3);
    await app.close();
  });
});
