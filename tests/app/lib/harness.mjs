// Starts the real program for tests: its own Xvfb display, WebKitWebDriver on a
// free port and a throwaway HOME with XDG folders, and stops all of it again.
//
//   const host = await startHost();            // display + driver + home
//   const app = await host.open();             // a WebDriver session = one run of the program
//   await app.close();                         // ends that run (the program exits)
//   await host.stop();                         // ends everything, removes the home
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import {
  chmodSync, existsSync, mkdtempSync, mkdirSync, openSync, readFileSync, readdirSync, rmSync, writeFileSync,
} from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';

import { Session, driverReady } from './webdriver.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
export const APP_ORIGIN = 'zanfora://localhost';
export const START_URL = `${APP_ORIGIN}/index.html`;
export const IDENTIFIER = 'com.pelluvia.zanfora';

export function buildDir() {
  return resolve(process.env.ZANFORA_BUILD_DIR || join(repo, 'build'));
}

export function automationBinary() {
  return join(buildDir(), 'zanfora-automation');
}

// Polls `probe` until it returns a truthy value; throws `what` after `ms`.
export async function waitFor(probe, what, ms = 15000, every = 50) {
  const deadline = Date.now() + ms;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(every);
  }
}

export async function freePort() {
  const server = createServer();
  server.listen(0, '127.0.0.1');
  await once(server, 'listening');
  const { port } = server.address();
  server.close();
  await once(server, 'close');
  return port;
}

function alive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

// Every live descendant of `pid`, from /proc.
export function descendants(pid) {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      parents.set(Number(entry), ppid);
    } catch { /* gone meanwhile */ }
  }
  const found = [];
  const walk = (p) => {
    for (const [child, parent] of parents) if (parent === p) { found.push(child); walk(child); }
  };
  walk(pid);
  return found;
}

// Stops a process group that we started (detached), politely first.
async function stopGroup(child) {
  if (!child || child.exitCode !== null || child.signalCode !== null) return;
  const group = -child.pid;
  try { process.kill(group, 'SIGTERM'); } catch { return; }
  const gone = await Promise.race([once(child, 'exit').then(() => true), sleep(3000).then(() => false)]);
  if (!gone) {
    try { process.kill(group, 'SIGKILL'); } catch { /* already gone */ }
    await once(child, 'exit');
  }
}

export const DEFAULT_SCREEN = '1920x1080';

// `screen`: the screen's size, WIDTHxHEIGHT.
export async function startDisplay({ screen = DEFAULT_SCREEN } = {}) {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${screen}x24`, '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
    detached: true,
  });
  let stderr = '';
  xvfb.stderr.on('data', (d) => { stderr += d; });
  let number = '';
  await new Promise((res, rej) => {
    xvfb.stdio[3].on('data', (d) => {
      number += d;
      if (number.includes('\n')) res();
    });
    xvfb.on('exit', (code) => rej(new Error(`Xvfb exited (${code}): ${stderr}`)));
  });
  return { display: `:${number.trim()}`, stop: () => stopGroup(xvfb) };
}

const URL_SCHEMES = ['http', 'https', 'mailto', 'tel'];

// Makes the home's default handler for web, mail and phone links and for
// folders a script that only notes the address, so no test ever starts a real
// browser or file manager.
function installFakeOpener(root, dataHome, configHome) {
  const log = join(root, 'opened.log');
  const script = join(root, 'fake-open.sh');
  writeFileSync(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${log}'\n`);
  chmodSync(script, 0o755);
  const apps = join(dataHome, 'applications');
  mkdirSync(apps, { recursive: true });
  const mimeTypes = [...URL_SCHEMES.map((s) => `x-scheme-handler/${s}`), 'inode/directory'];
  writeFileSync(join(apps, 'zanfora-test-opener.desktop'), [
    '[Desktop Entry]', 'Type=Application', 'Name=Test opener', `Exec=${script} %u`, 'NoDisplay=true',
    `MimeType=${mimeTypes.join(';')};`, '',
  ].join('\n'));
  writeFileSync(join(configHome, 'mimeapps.list'),
    ['[Default Applications]', ...mimeTypes.map((m) => `${m}=zanfora-test-opener.desktop`), ''].join('\n'));
  return () => (existsSync(log) ? readFileSync(log, 'utf8').split('\n').filter(Boolean) : []);
}

// A throwaway HOME with its own XDG folders; Downloads is named but not made,
// so that the program has to create it.
export function makeHome() {
  const root = mkdtempSync(join(tmpdir(), 'zanfora-app-'));
  const home = join(root, 'home');
  const dirs = {
    XDG_DATA_HOME: join(home, '.local', 'share'),
    XDG_CACHE_HOME: join(home, '.cache'),
    XDG_CONFIG_HOME: join(home, '.config'),
  };
  for (const dir of Object.values(dirs)) mkdirSync(dir, { recursive: true });
  writeFileSync(join(dirs.XDG_CONFIG_HOME, 'user-dirs.dirs'), 'XDG_DOWNLOAD_DIR="$HOME/Downloads"\n');
  const openedUris = installFakeOpener(root, dirs.XDG_DATA_HOME, dirs.XDG_CONFIG_HOME);
  return {
    openedUris,  // () => the addresses handed to the system's handler, in order
    root,
    home,
    env: { HOME: home, ...dirs },
    downloads: join(home, 'Downloads'),
    profile: join(dirs.XDG_DATA_HOME, IDENTIFIER),
    cache: join(dirs.XDG_CACHE_HOME, IDENTIFIER),
    log: join(root, 'driver.log'),
    remove: () => rmSync(root, { recursive: true, force: true }),
  };
}

function childEnv(display, home) {
  const env = { ...process.env, DISPLAY: display };
  // Nothing of the developer's desktop session: no bus, no Wayland. A test may bring its own
  // (home.env, e.g. a private session bus).
  for (const name of ['DBUS_SESSION_BUS_ADDRESS', 'WAYLAND_DISPLAY', 'XAUTHORITY', 'XDG_RUNTIME_DIR']) delete env[name];
  // Nor of its language, time zone or user: GTK's own texts (dialog titles) in English, clocks in UTC.
  for (const name of Object.keys(env)) if (name.startsWith('LC_') || name === 'LANGUAGE') delete env[name];
  Object.assign(env, { LANG: 'C.UTF-8', TZ: 'UTC' });
  return { ...env, ...home.env };
}

export async function startDriver(display, home) {
  const port = await freePort();
  const log = openSync(home.log, 'a');
  const driver = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
    stdio: ['ignore', log, log],
    env: childEnv(display, home),
    cwd: home.home,
    detached: true,
  });
  const base = `http://127.0.0.1:${port}`;
  await waitFor(() => driverReady(base), 'WebKitWebDriver to listen', 10000);
  return { base, pid: driver.pid, stop: () => stopGroup(driver) };
}

export function capabilities(binary = automationBinary()) {
  return {
    alwaysMatch: {
      browserName: 'zanfora-automation',
      'webkitgtk:browserOptions': { binary, args: [] },
    },
  };
}

// One run of the program, as a WebDriver session whose page has loaded.
class AppRun {
  constructor(session, driverPid, pids) {
    this.session = session;
    this.driverPid = driverPid;
    this.pids = pids;
  }

  // Ends the session; the driver closes the view and the program exits.
  async close() {
    await this.session.delete().catch(() => {});
    await waitFor(() => this.pids.every((pid) => !alive(pid)), 'the program to exit', 10000);
  }
}

// A private session bus that knows no services but those a test puts on it (no service files, so
// nothing of the machine is ever started on it): `{address, stop}`.
export async function startSessionBus() {
  const root = mkdtempSync(join(tmpdir(), 'zanfora-bus-'));
  const services = join(root, 'services');
  mkdirSync(services);
  const config = join(root, 'session.conf');
  writeFileSync(config, [
    '<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"',
    ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">',
    '<busconfig>', '  <type>session</type>', `  <listen>unix:dir=${root}</listen>`,
    `  <servicedir>${services}</servicedir>`,
    '  <policy context="default">', '    <allow send_destination="*" eavesdrop="true"/>',
    '    <allow eavesdrop="true"/>', '    <allow own="*"/>', '  </policy>', '</busconfig>', '',
  ].join('\n'));
  const daemon = spawn('dbus-daemon', [`--config-file=${config}`, '--nofork', '--print-address=1'], {
    stdio: ['ignore', 'pipe', 'inherit'], detached: true,
  });
  let printed = '';
  daemon.stdout.on('data', (d) => { printed += d; });
  const address = await waitFor(() => printed.includes('\n') && printed.trim(), 'the session bus to start', 10000);
  return {
    address,
    stop: async () => { await stopGroup(daemon); rmSync(root, { recursive: true, force: true }); },
  };
}

// The stand-in file manager (build/zanfora-test-file-manager) on the bus at `address`: `shown()`
// gives the item addresses of every ShowItems call so far, in order.
export async function startFileManager(address, log) {
  const child = spawn(join(buildDir(), 'zanfora-test-file-manager'), [log], {
    stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: address }, detached: true,
  });
  let said = '';
  child.stdout.on('data', (d) => { said += d; });
  await waitFor(() => said.includes('ready'), 'the stand-in file manager to own its name', 10000);
  return {
    shown: () => (existsSync(log) ? readFileSync(log, 'utf8').split('\n').filter(Boolean) : []),
    stop: () => stopGroup(child),
  };
}

// The stand-in drag source (build/zanfora-test-drag-source) on `display`: a small window at `at`
// offering `text/uri-list` for `files`. `from` is the point to press on; `said(pattern)` waits for a
// line it printed (e.g. /action copy/ once the window under the pointer takes the drop) after the
// lines already waited for.
export async function startDragSource(display, files, at = [1700, 950]) {
  const child = spawn(join(buildDir(), 'zanfora-test-drag-source'), [...at.map(String), ...files], {
    stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, DISPLAY: display }, detached: true,
  });
  const lines = [];
  let rest = '';
  child.stdout.on('data', (d) => {
    const parts = (rest + d).split('\n');
    rest = parts.pop();
    lines.push(...parts);
  });
  let seen = 0;
  const said = (pattern, what = String(pattern)) => waitFor(() => {
    const at = lines.findIndex((line, i) => i >= seen && pattern.test(line));
    if (at < 0) return null;
    seen = at + 1;
    return lines[at];
  }, `the drag source to say ${what}`, 15000);
  const [, x, y] = /ready (\d+) (\d+)/.exec(await said(/^ready /, 'ready'));
  return { from: [Number(x), Number(y)], said, stop: () => stopGroup(child) };
}

// `env`: variables the driver and the program get on top of the throwaway home's; a function of
// the home when they name places in it. `screen`: the display's size (startDisplay).
export async function startHost({ env = {}, screen } = {}) {
  const home = makeHome();
  Object.assign(home.env, typeof env === 'function' ? env(home) : env);
  let display;
  let driver;
  const runs = new Set();
  try {
    display = await startDisplay({ screen });
    driver = await startDriver(display.display, home);
  } catch (error) {
    await driver?.stop();
    await display?.stop();
    home.remove();
    throw error;
  }
  const host = {
    home,
    display: display.display,
    // `binary` defaults to the automation build (a wrapper script may stand in).
    async open(binary = automationBinary()) {
      const before = new Set(descendants(driver.pid));
      const session = await Session.create(driver.base, capabilities(binary));
      const pids = descendants(driver.pid).filter((pid) => !before.has(pid));
      const run = new AppRun(session, driver.pid, pids);
      runs.add(run);
      await waitFor(
        () => session.execute(() => document.readyState === 'complete' && typeof window.__HOST__ === 'object')
          .catch(() => false),
        'the start page to load');
      return run;
    },
    async stop() {
      for (const run of runs) await run.close().catch(() => {});
      await driver.stop();
      await display.stop();
      home.remove();
    },
  };
  return host;
}

// A fresh host for the tests of one file: `const host = useHost(before, after)`.
export function useHost(before, after, options) {
  const holder = {};
  before(async () => { Object.assign(holder, await startHost(options)); });
  after(async () => { await holder.stop?.(); });
  return holder;
}

// The GUI build run as a user starts it, with no driver, in its own display and throwaway HOME, for
// the tests of one file: `const program = useProgram(before, after)` gives `{display, home, app}`.
// `screen`: the display's size (startDisplay).
export function useProgram(before, after, { screen } = {}) {
  const holder = {};
  before(async () => {
    holder.display = await startDisplay({ screen });
    holder.home = makeHome();
    const env = { ...process.env, ...holder.home.env, DISPLAY: holder.display.display };
    delete env.WAYLAND_DISPLAY;
    holder.app = spawn(join(buildDir(), 'zanfora'), [], { env, stdio: 'ignore' });
  });
  after(async () => {
    const { app } = holder;
    if (app && app.exitCode === null) {
      app.kill('SIGTERM');
      await once(app, 'exit');
    }
    await holder.display?.stop();
    holder.home?.remove();
  });
  return holder;
}
