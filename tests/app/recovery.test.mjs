// A web process that ends unexpectedly (here: killed) leaves the window with the editor loaded again,
// on the project as it was last saved. The driver's session ends with the page, so the window is read
// from the X server.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { basename } from 'node:path';

import { descendants, useHost, waitFor } from './lib/harness.mjs';
import { x11 } from './lib/x11.mjs';

const host = useHost(before, after);
const command = (pid) => {
  try { return basename(readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0')[0]); } catch { return ''; }
};

test('the page is loaded again after its web process is killed, with the saved project', async () => {
  const app = await host.open();
  const { session } = app;
  await session.executeAsync(() => window.zanfora.started);
  // The saved record gets another background than the one on screen: only a page that starts again
  // from the record can show it.
  const corner = await session.execute(() => {
    const saved = JSON.parse(localStorage.getItem('zanforaState'));
    saved.bgColor = '#ff0000';
    localStorage.setItem('zanforaState', JSON.stringify(saved));
    const box = window.zanfora.el.thumbnailCanvas.getBoundingClientRect();
    return [Math.round(box.left + 4), Math.round(box.top + 4)];
  });
  const screen = x11(host.display);
  const win = await screen.window('^Zanfora$');
  const at = () => screen.pixels(win).rgb(...corner);
  assert.deepEqual(at(), [0x0f, 0x17, 0x2a], 'the default background before');

  const program = app.pids.find((pid) => command(pid) === 'zanfora-automation');
  const killed = descendants(program).filter((pid) => command(pid) === 'WebKitWebProcess');
  assert.ok(killed.length > 0, 'the program has a web process');
  for (const pid of killed) process.kill(pid, 'SIGKILL');

  await waitFor(() => at().join() === '255,0,0', 'the saved background in the window', 30000, 200);
  assert.ok(descendants(program).some((pid) => command(pid) === 'WebKitWebProcess' && !killed.includes(pid)));
});
