// How the program ends: 0 when its window goes, 101 with one line on standard
// error when start-up cannot complete.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { chmodSync, existsSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { buildDir, makeHome, startDisplay, useHost, waitFor } from './lib/harness.mjs';

// Runs a build directly (no driver) and collects its exit code and stderr.
async function runDirect(exe, env, ms = 20000) {
  const child = spawn(join(buildDir(), exe), [], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  const timer = setTimeout(() => child.kill('SIGKILL'), ms);
  const [code] = await once(child, 'exit');
  clearTimeout(timer);
  return { code, stderr };
}

describe('fatal start-up errors', () => {
  let display;
  const homes = [];
  before(async () => { display = await startDisplay(); });
  after(async () => {
    await display?.stop();
    for (const home of homes) home.remove();
  });

  const cases = [
    { why: 'no display', display: false, line: /^error while running application: .*display.*\n$/ },
    { why: 'the profile folder cannot be made', blockProfile: true,
      line: /^error while running application: .*cannot create the profile folder .*\n$/ },
  ];
  for (const exe of ['zanfora', 'zanfora-automation']) {
    for (const c of cases) {
      test(`${exe}: ${c.why} ends with 101 and one line`, async () => {
        const home = makeHome();
        homes.push(home);
        if (c.blockProfile) writeFileSync(join(home.env.XDG_DATA_HOME, 'com.pelluvia.zanfora'), 'a file, not a folder');
        const env = { ...process.env, ...home.env };
        delete env.DISPLAY;
        delete env.WAYLAND_DISPLAY;
        if (c.display !== false) env.DISPLAY = display.display;
        const { code, stderr } = await runDirect(exe, env);
        assert.equal(code, 101);
        assert.match(stderr, c.line);
      });
    }
  }
});

describe('the end of a run', () => {
  const host = useHost(before, after);

  test('the process exits with 0 once its window is gone', async () => {
    const code = join(host.home.root, 'exit-code');
    const wrapper = join(host.home.root, 'run-and-note-exit.sh');
    writeFileSync(wrapper, `#!/bin/sh\n'${join(buildDir(), 'zanfora-automation')}' "$@"\necho $? > '${code}'\n`);
    chmodSync(wrapper, 0o755);
    rmSync(code, { force: true });
    const app = await host.open(wrapper);
    await app.close();
    await waitFor(() => existsSync(code) && readFileSync(code, 'utf8').includes('\n'), 'the exit code');
    assert.equal(readFileSync(code, 'utf8').trim(), '0');
  });
});
