// The text styles on the preview's pixels in the real program (WebKitGTK): the same cases and
// limits as in Chromium (tests/e2e/textstyles.spec.js).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { useHost } from './lib/harness.mjs';
import { measureStyles, measureArgs, checkStyles } from '../cases/textstyles.mjs';

const host = useHost(before, after);

test('outline ring, shadow offset and blur, and plate box measured on a letter', async () => {
  const app = await host.open();
  try {
    await app.session.executeAsync(() => window.zanfora.started);
    checkStyles(await app.session.execute(measureStyles, measureArgs()), assert);
  } finally {
    await app.close();
  }
});
