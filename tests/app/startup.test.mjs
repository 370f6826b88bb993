// How the program ends: 0 when its window goes, 101 with one line on standard
// error when start-up cannot complete.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { once } from 'node:events';
import { chmodSync, existsSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { buildDir, makeHome, startDisplay, startSessionBus, useHost, waitFor } from './lib/harness.mjs';
import { answerFatalDialog } from './lib/fatal.mjs';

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
    // The line first, then a dialog that says the same and waits for the user.
    { why: 'the profile folder cannot be made', blockProfile: true,
      line: /^error while running application: building the application: the profile folder cannot be used: .* is not a folder\n$/ },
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
        const ran = runDirect(exe, env);
        if (c.blockProfile) await answerFatalDialog(display.display);
        const { code, stderr } = await ran;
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

describe('one program, one project', () => {
  let display;
  const homes = [];
  const children = [];
  before(async () => { display = await startDisplay(); });
  after(async () => {
    for (const child of children) {
      if (child.exitCode === null && child.signalCode === null) {
        child.kill('SIGTERM');
        await once(child, 'exit');
      }
    }
    await display?.stop();
    for (const home of homes) home.remove();
  });

  const x11 = (tool, ...args) => execFileSync(tool, ['-display', display.display, ...args], { encoding: 'utf8' });
  // The program's windows, topmost first (without a window manager the root's children are the
  // top-level windows, listed in stacking order from the top).
  const windowsTopFirst = () => {
    try {
      return x11('xwininfo', '-root', '-children').split('\n')
        .filter((l) => /"Zanfora": \(.* 1280x800\+/.test(l)).map((l) => l.trim().split(' ')[0]);
    } catch {
      return [];  // a window vanished during the walk
    }
  };
  const homeEnv = (home, bus) => {
    const env = { ...process.env, ...home.env, DISPLAY: display.display, NO_AT_BRIDGE: '1' };
    for (const name of ['DBUS_SESSION_BUS_ADDRESS', 'WAYLAND_DISPLAY', 'XDG_RUNTIME_DIR']) delete env[name];
    if (bus) env.DBUS_SESSION_BUS_ADDRESS = bus;
    return env;
  };
  const newHome = () => {
    const home = makeHome();
    homes.push(home);
    return home;
  };
  // Starts the program and waits for its window, which is the one new on the display.
  const startFirst = async (env) => {
    const before = new Set(windowsTopFirst());
    const child = spawn(join(buildDir(), 'zanfora'), [], { env, stdio: 'ignore' });
    children.push(child);
    const id = await waitFor(() => windowsTopFirst().find((w) => !before.has(w)), 'the window to be mapped');
    return { child, id };
  };
  const stop = async ({ child }) => {
    child.kill('SIGTERM');
    await once(child, 'exit');
  };

  test('without a session bus the profile lock keeps a second start out, which says so and ends with 0', async () => {
    const home = newHome();
    const env = homeEnv(home, null);
    const first = await startFirst(env);
    const second = await runDirect('zanfora', env);
    assert.equal(second.code, 0);
    assert.match(second.stderr, /^Zanfora Desktop is already running with the profile .*com\.pelluvia\.zanfora\n$/m);
    assert.equal(first.child.exitCode, null, 'the first run carries on');
    assert.deepEqual(windowsTopFirst(), [first.id]);
    await stop(first);
    // Once that run has ended, the profile is free again.
    const again = await startFirst(env);
    await stop(again);
  });

  test('on a session bus a second start raises the running window and ends with 0; other profiles run beside it', async () => {
    // A private bus for this test alone, with no service files: nothing of the machine starts on it.
    const bus = await startSessionBus();
    const envA = homeEnv(newHome(), bus.address);
    const envB = homeEnv(newHome(), bus.address);
    try {
      const a = await startFirst(envA);
      const b = await startFirst(envB);  // another profile on the same bus: its own run
      assert.deepEqual(windowsTopFirst(), [b.id, a.id]);
      const second = await runDirect('zanfora', envA);
      assert.equal(second.code, 0);
      assert.doesNotMatch(second.stderr, /already running/);
      await waitFor(() => windowsTopFirst()[0] === a.id, 'the running window to come to the top');
      assert.deepEqual(windowsTopFirst(), [a.id, b.id]);
      assert.equal(a.child.exitCode, null);
      assert.equal(b.child.exitCode, null);
      await stop(a);
      await stop(b);
    } finally {
      await bus.stop();
    }
  });
});
