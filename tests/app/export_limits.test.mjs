// JPG export and the size limits in the real program: real files in Downloads (never overwritten,
// so each export is a new file), their size as the notice tells it, under each limit; the same
// cases as in Chromium (tests/e2e/export.spec.js).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';

import { useHost, waitFor } from './lib/harness.mjs';
import { LIMIT_CASES, chooseLimit, noticeText } from '../cases/export-limits.mjs';

const host = useHost(before, after);
const jpegComplete = (b) => b.length > 4 && b[b.length - 2] === 0xff && b[b.length - 1] === 0xd9;

test('JPG: real files of the canvas size, their size in the notice, under each limit', async () => {
  const app = await host.open();
  const { downloads } = host.home;
  const files = () => { try { return readdirSync(downloads); } catch { return []; } };
  try {
    const { session } = app;
    await session.executeAsync(() => window.zanfora.started);
    let first = null;
    for (const [what, choice, kbOf, saved, notice] of LIMIT_CASES) {
      const kb = kbOf ? kbOf(first.length) : null;
      assert.equal(await session.execute(chooseLimit, [choice, kb]), choice !== 'kb', `${what}: the KB field`);
      const before = files();
      await session.execute(() => { document.getElementById('pageNotice')?.remove(); });
      await session.click(await session.findElement('#downloadJPG'));
      const shown = await waitFor(async () => {
        const text = await session.execute(noticeText);
        return notice.test(text) ? text : null;
      }, `${what}: the notice`);
      if (!saved) {
        await new Promise((resolve) => { setTimeout(resolve, 500); });
        assert.deepEqual(files(), before, `${what}: no file`);
        continue;
      }
      const bytes = await waitFor(() => {
        const added = files().filter((name) => !before.includes(name));
        if (added.length !== 1) return null;
        const read = readFileSync(join(downloads, added[0]));
        return jpegComplete(read) ? read : null;
      }, `${what}: the file`);
      first ??= bytes;
      assert.deepEqual([...bytes.subarray(0, 3)], [0xff, 0xd8, 0xff], what);
      assert.equal(Number(shown.match(notice)[1]), Math.round(bytes.length / 1000), `${what}: ${shown}`);
      if (kb !== null) assert.ok(bytes.length <= kb * 1000, `${what}: ${bytes.length} bytes`);
      const size = await session.executeAsync(async (base64) => {
        const bitmap = await createImageBitmap(await (await fetch(`data:image/jpeg;base64,${base64}`)).blob());
        return [bitmap.width, bitmap.height];
      }, bytes.toString('base64'));
      assert.deepEqual(size, [1200, 630], what);
    }
    assert.ok(files().every((name) => name.endsWith('.jpg')), files().join(', '));
  } finally {
    await app.close();
  }
});
