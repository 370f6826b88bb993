// A stored text far too long to lay out, in the real program: the next run of the program composes,
// lays out only the text's beginning, and keeps all of it in the layer, the record and the card.
// The same steps run in Chromium (tests/e2e/long_text.spec.js).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { useHost, waitFor } from './lib/harness.mjs';
import { EXPECTED, LINE, REPEAT, composed, startedWithLongText, storeLongText } from '../cases/long_text.mjs';

const host = useHost(before, after);

test('the next start with a text of megabytes composes and keeps all of it', async () => {
  let app = await host.open();
  await app.session.executeAsync(() => window.zanfora.started);
  assert.equal(await app.session.execute(storeLongText, [LINE, REPEAT]), true);
  await app.close();

  app = await host.open();
  try {
    await waitFor(() => app.session.execute(composed), 'the first composition', 120000);
    assert.deepEqual(await app.session.execute(startedWithLongText), EXPECTED);
  } finally {
    await app.close();
  }
});
