// A program with a WebKitGTK view under its own Xvfb display, driven through WebKitWebDriver.
// The program is started through a small wrapper that records the process start (wall clock, ns)
// and its pid, so start-up and memory are measured from outside the program.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync, chmodSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { benchSource } from './inject.mjs';
import { processTree } from './procmem.mjs';

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

function freePort() {
  return new Promise((ok, fail) => {
    const s = createServer();
    s.once('error', fail);
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => ok(port)); });
  });
}

// Xvfb picks its own free display and reports it through -displayfd.
export async function startXvfb() {
  const proc = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'], { stdio: ['ignore', 'pipe', 'ignore'] });
  const display = await new Promise((ok, fail) => {
    let text = '';
    proc.stdout.on('data', (d) => { text += d; if (text.includes('\n')) ok(':' + text.trim()); });
    proc.once('exit', (c) => fail(new Error(`Xvfb exited with ${c}`)));
  });
  return { display, stop: () => stopProcess(proc) };
}

function stopProcess(proc) {
  if (proc.exitCode !== null || proc.signalCode !== null) return Promise.resolve();
  return new Promise((ok) => { proc.once('exit', ok); proc.kill('SIGTERM'); setTimeout(() => proc.kill('SIGKILL'), 3000).unref(); });
}

async function wd(base, method, path, body) {
  const res = await fetch(base + path, {
    method, headers: { 'Content-Type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body),
  });
  const json = await res.json();
  if (!res.ok || (json.value && json.value.error)) throw new Error(`WebDriver ${path}: ${JSON.stringify(json.value).slice(0, 400)}`);
  return json.value;
}

// Starts the program under the driver. `dirs` keeps a HOME/XDG set across runs when given.
// Returns {run(expr), pid, startNs, pids(), close()}.
export async function openProgram({ binary, browserName, display, dirs, inject = true }) {
  const own = !dirs;
  const root = dirs || mkdtempSync(join(tmpdir(), 'zb-home-'));
  const wrapper = join(root, 'start.sh');
  const stamp = join(root, 'start.txt');
  writeFileSync(wrapper, `#!/bin/sh\necho "$(date +%s%N) $$" > '${stamp}'\nexec '${binary}' "$@"\n`);
  chmodSync(wrapper, 0o755);
  const env = {
    ...process.env, DISPLAY: display, HOME: root, XDG_DATA_HOME: join(root, 'data'), XDG_CACHE_HOME: join(root, 'cache'),
    XDG_CONFIG_HOME: join(root, 'config'), XDG_RUNTIME_DIR: root, NO_AT_BRIDGE: '1',
  };
  delete env.WAYLAND_DISPLAY;
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}`;
  for (let i = 0; ; i++) {
    try { await wd(base, 'GET', '/status'); break; } catch (e) { if (i > 200) throw e; await sleep(25); }
  }
  const caps = { capabilities: { alwaysMatch: { browserName, 'webkitgtk:browserOptions': { binary: wrapper, args: [] } } } };
  const session = await wd(base, 'POST', '/session', caps);
  const sid = session.sessionId;
  await wd(base, 'POST', `/session/${sid}/timeouts`, { script: 600000 });
  const [startNs, pid] = readFileSync(stamp, 'utf8').trim().split(' ');
  const run = async (expr) => {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${expr})).then((v) => done({ ok: v === undefined ? null : v }), (e) => done({ err: String(e && e.stack || e) }));`;
    const r = await wd(base, 'POST', `/session/${sid}/execute/async`, { script, args: [] });
    if (r && r.err) throw new Error(r.err);
    return r.ok;
  };
  const prog = {
    engine: 'webkitgtk', run, pid: Number(pid), startNs: BigInt(startNs), root,
    // Sent as the script body itself: the page's policy may forbid eval.
    injectBench: () => wd(base, 'POST', `/session/${sid}/execute/sync`, { script: benchSource() + '\n;return true;', args: [] }),
    close: async () => {
      // The web processes can outlive the program for a moment, still writing their caches.
      const tree = processTree(prog.pid).map((p) => p.pid);
      try { await wd(base, 'DELETE', `/session/${sid}`); } catch { /* the program may be gone already */ }
      await stopProcess(driver);
      for (let i = 0; i < 100 && tree.some(alive); i++) await sleep(50);
      for (const pid of tree.filter(alive)) process.kill(pid, 'SIGKILL');
      if (own) rmSync(root, { recursive: true, force: true, maxRetries: 5 });
    },
  };
  if (inject) await prog.injectBench();
  return prog;
}

function alive(pid) {
  try { process.kill(pid, 0); return true; } catch { return false; }
}
