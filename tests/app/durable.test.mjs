// The saved project survives whatever happens to the processes: the host keeps its own copy of every
// record the page stores (saved-project.json in the profile folder, one previous generation beside
// it), so a kill of the program, of the web view's network or web process, or of all of them, loses
// no edit whose copy was written, and corrupts nothing. A start opens the newest sound copy.
import { after, afterEach, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { basename } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { descendants, useHost, waitFor } from './lib/harness.mjs';
import { commit, copied, editorRuns, generationOf, hostCopy, layersOf } from './lib/saved.mjs';

const command = (pid) => {
  try { return basename(readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0')[0]); } catch { return ''; }
};
// A killed process whose parent is gone too may stay a zombie for a while: that is ended.
const alive = (pid) => {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2)[0] !== 'Z';
  } catch {
    return false;
  }
};

const openEditor = editorRuns(afterEach);

// The processes of one run by what they are.
function processes(app) {
  const program = app.pids.find((pid) => command(pid) === 'zanfora-automation');
  const children = descendants(program);
  return {
    program: [program],
    network: children.filter((pid) => command(pid) === 'WebKitNetworkProcess'),
    web: children.filter((pid) => command(pid) === 'WebKitWebProcess'),
  };
}

function kill(app, which) {
  const all = processes(app);
  const pids = which === 'all' ? [...all.program, ...all.network, ...all.web] : all[which];
  assert.ok(pids.length > 0, `the run has a ${which} process`);
  for (const pid of pids) process.kill(pid, 'SIGKILL');
  return all;
}

// After a kill: the program ended (a kill of the program, or the session closed), started again.
async function restart(host, app, all) {
  await app.close().catch(() => {});
  await waitFor(() => [...all.program, ...all.network].every((pid) => !alive(pid)), 'the killed run to end', 15000);
  return openEditor(host);
}



describe('kills at chosen moments after a commit', () => {
  const host = useHost(before, after);

  for (const which of ['program', 'network', 'web', 'all']) {
    for (const delay of [0, 100]) {
      test(`a kill of ${which} ${delay} ms after the copy is written loses no commit`, async () => {
        let app = await openEditor(host);
        let layers = 0;
        for (let i = 0; i < 3; i++) layers = await commit(app.session);
        // The copy is written off the UI thread; the kill comes once it is on disk.
        await copied(app.session, host.home.profile);
        await sleep(delay);
        const all = kill(app, which);
        app = await restart(host, app, all);
        assert.equal(await layersOf(app.session), layers, 'every committed layer is back');
        const stored = JSON.parse(await app.session.execute(() => localStorage.getItem('zanforaState')));
        assert.equal(stored.layers.length, layers, 'and stored again');
        await app.close();
      });
    }
  }
});

describe('kills at random moments in a stream of commits', () => {
  const host = useHost(before, after);

  test('no kill loses a commit whose copy was written, none corrupts the record', async () => {
    // A fixed seed: the same moments every run.
    let seed = 2207;
    const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
    const targets = ['program', 'network', 'web', 'all', 'network', 'program'];
    for (const which of targets) {
      let app = await openEditor(host);
      const before = await layersOf(app.session);
      await copied(app.session, host.home.profile);
      await app.session.execute((count) => {
        let left = count;
        const timer = setInterval(() => {
          window.zanfora.addTextLayerAction();
          if (--left === 0) clearInterval(timer);
        }, 5);
      }, 200);
      await sleep(50 + random() * 400);
      const onDisk = hostCopy(host.home.profile);
      const all = kill(app, which);
      app = await restart(host, app, all);
      const text = await app.session.execute(() => localStorage.getItem('zanforaState'));
      assert.doesNotThrow(() => JSON.parse(text), `${which}: a sound record`);
      const written = JSON.parse(onDisk);
      assert.ok(generationOf(text) >= generationOf(onDisk), `${which}: generation ${generationOf(text)} < ${generationOf(onDisk)} on disk`);
      assert.ok(await layersOf(app.session) >= Math.max(before, written.layers.length),
        `${which}: every layer of the copy on disk at the kill is back`);
      await app.close();
    }
  });
});

describe('the reset', () => {
  const host = useHost(before, after);

  test('forgets the host copy too: the next start is a first start', async () => {
    let app = await openEditor(host);
    await commit(app.session);
    await commit(app.session);
    await copied(app.session, host.home.profile);
    const fresh = await app.session.executeAsync(async () => {
      window.confirm = () => true;
      const reloaded = new Promise((resolve) => window.addEventListener('pagehide', resolve));
      document.getElementById('resetBtn').click();
      await reloaded;
      return true;
    });
    assert.ok(fresh);
    await waitFor(() => app.session.execute(() => typeof window.zanfora === 'object' && window.zanfora.started)
      .then(() => app.session.executeAsync(() => window.zanfora.started.then(() => true))).catch(() => false),
    'the page after the reset');
    assert.equal(await layersOf(app.session), 2, 'the default project (two text layers)');
    await app.close();
    app = await openEditor(host);
    assert.equal(await layersOf(app.session), 2, 'and again at the next start');
    assert.equal(generationOf(hostCopy(host.home.profile)), 1, 'the copy holds the new first record');
    await app.close();
  });
});
