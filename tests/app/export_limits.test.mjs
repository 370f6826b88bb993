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

// WebKitGTK has no WebP encoder of its own: the host encodes, and the page searches the quality
// through it as it does for JPG.
test('WebP: the host encodes at the qualities the size-limit search asks for', async () => {
  const app = await host.open();
  const { downloads } = host.home;
  const files = () => { try { return readdirSync(downloads); } catch { return []; } };
  const webpComplete = (b) => b.length > 12 && b.toString('latin1', 8, 12) === 'WEBP' && b.readUInt32LE(4) + 8 === b.length;
  try {
    const { session } = app;
    await session.executeAsync(() => window.zanfora.started);
    const exportOnce = async (choice, kb, notice) => {
      await session.execute(chooseLimit, [choice, kb]);
      const before = files();
      await session.execute(() => { document.getElementById('pageNotice')?.remove(); });
      await session.click(await session.findElement('#downloadWebP'));
      const shown = await waitFor(async () => {
        const text = await session.execute(noticeText);
        return notice.test(text) ? text : null;
      }, `the notice for ${choice} ${kb}`);
      if (notice.source.startsWith('^Not saved')) return { shown, bytes: null, added: files().filter((n) => !before.includes(n)) };
      const bytes = await waitFor(() => {
        const added = files().filter((name) => !before.includes(name));
        if (added.length !== 1) return null;
        const read = readFileSync(join(downloads, added[0]));
        return webpComplete(read) ? read : null;
      }, `the file for ${choice} ${kb}`);
      return { shown, bytes };
    };
    const plain = await exportOnce('', null, /^Exported .*\.webp: WebP (\d+) KB, quality 0\.90$/);
    const kb = Math.floor((0.8 * plain.bytes.length) / 1000);
    const lower = await exportOnce('kb', kb, /^Exported .*\.webp: WebP (\d+) KB, quality 0\.([3-8]\d), limit \d+ KB$/);
    assert.ok(lower.bytes.length <= kb * 1000, `${lower.bytes.length} bytes under ${kb} KB: ${lower.shown}`);
    const none = await exportOnce('kb', 1, /^Not saved: .*\.webp came out at \d+ KB even at the lowest quality 0\.30, over the limit of 1 KB$/);
    await new Promise((resolve) => { setTimeout(resolve, 500); });
    assert.deepEqual(none.added, [], none.shown);
  } finally {
    await app.close();
  }
});
