// Project files that cannot work are refused before the question, in the real program: a file of a
// million layers, one nested five million deep, one whose document is larger than the web view can
// keep. Each is said in the page's notice; the question never comes and the project stays.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { useHost } from './lib/harness.mjs';

const host = useHost(before, after);

test('files beyond the limits are refused with the reason, before the question', async () => {
  const app = await host.open();
  await app.session.executeAsync(() => window.zanfora.started);
  const cases = [
    ['layers.zanfora', 'layers', /has 1,000,000 layers; a project holds at most 10,000/],
    ['deep.zanfora', 'deep', /nests its data 5000001 levels deep; a project file nests at most 64/],
    ['large.zanfora', 'large', /too large to be kept as the saved project/],
  ];
  for (const [name, kind, reason] of cases) {
    const seen = await app.session.executeAsync(async (fileName, what) => {
      const texts = {
        layers: () => JSON.stringify({ layers: Array.from({ length: 1000000 }, (_, i) => ({ id: i + 1, text: 'a' })) }),
        deep: () => `{"layers":${'['.repeat(5000000)}${']'.repeat(5000000)}}`,
        large: () => JSON.stringify({ layers: [{ id: 1, text: 'x'.repeat(6 * 1024 * 1024) }] }),
      };
      const before = localStorage.getItem('zanforaState');
      let asked = 0;
      const confirm = window.confirm;
      window.confirm = () => { asked += 1; return false; };
      // The turns of the page's event loop while the file is read: the window's events are handled
      // between the pieces of a big file, not only after it.
      let turns = 0;
      let reading = true;
      const count = () => { if (reading) { turns += 1; setTimeout(count, 0); } };
      try {
        const file = new File([texts[what]()], fileName);
        setTimeout(count, 0);
        const opened = await window.zanfora.openProjectFile(file);
        reading = false;
        return {
          opened, asked, turns, notice: document.getElementById('pageNotice')?.textContent ?? '',
          kept: localStorage.getItem('zanforaState') === before,
        };
      } finally {
        window.confirm = confirm;
      }
    }, name, kind);
    assert.equal(seen.opened, false, name);
    assert.equal(seen.asked, 0, `${name}: refused before the question`);
    assert.match(seen.notice, reason, name);
    assert.ok(seen.kept, `${name}: the saved project is unchanged`);
    assert.ok(seen.turns >= 5, `${name}: the page handled events ${seen.turns} times while reading`);
  }
  await app.close();
});
