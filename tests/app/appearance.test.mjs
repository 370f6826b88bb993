// The editor follows the desktop's colour-scheme preference in the real program: the settings portal
// (on a private session bus this test starts, with a stand-in portal) rules over GSettings, GSettings
// (a keyfile backend in the throwaway home) holds where there is no bus, and a change while the
// program runs switches the page's palette at once, without reloading it.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { buildDir, startHost, startSessionBus, waitFor } from './lib/harness.mjs';

// The page's palette as the user sees it: the media query and the page background it selects.
function palette() {
  return {
    dark: window.matchMedia('(prefers-color-scheme: dark)').matches,
    background: getComputedStyle(document.body).backgroundColor,
    sameDocument: window.__sameDocument === true,
  };
}
const LIGHT_BACKGROUND = 'rgb(248, 250, 252)';  // bg-slate-50
const DARK_BACKGROUND = 'rgb(15, 23, 42)';      // bg-slate-900

function lines(stream) {
  const seen = [];
  let text = '';
  stream.on('data', (d) => {
    text += d;
    const parts = text.split('\n');
    text = parts.pop();
    seen.push(...parts);
  });
  return seen;
}

function stop(child) {
  if (child && child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
}

function writeKeyfile(home, scheme) {
  const dir = join(home.env.XDG_CONFIG_HOME, 'glib-2.0', 'settings');
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, 'keyfile'), `[org/gnome/desktop/interface]\ncolor-scheme='${scheme}'\n`);
}

async function openMarked(host) {
  const app = await host.open();
  await app.session.executeAsync(() => window.zanfora.started);
  await app.session.execute(() => { window.__sameDocument = true; });
  return app;
}

async function paletteBecomes(app, dark) {
  const seen = await waitFor(async () => {
    const p = await app.session.execute(palette);
    return p.dark === dark && p.background === (dark ? DARK_BACKGROUND : LIGHT_BACKGROUND) ? p : null;
  }, `the page to turn ${dark ? 'dark' : 'light'}`);
  assert.ok(seen.sameDocument, 'the page was not reloaded');
}

describe('the settings portal on a private session bus', () => {
  let bus;
  let portal;
  let portalSays;
  let host;
  let app;
  before(async () => {
    // A bus with no service files: nothing of the machine is started on it.
    bus = await startSessionBus();
    const { address } = bus;
    portal = spawn(join(buildDir(), 'zanfora-fake-portal'), ['1'], {
      stdio: ['pipe', 'pipe', 'inherit'], env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: address },
    });
    portalSays = lines(portal.stdout);
    await waitFor(() => portalSays.includes('ready'), 'the stand-in portal to own its name');
    // GSettings says the opposite of the portal: the portal has to win.
    host = await startHost({
      env: (home) => {
        writeKeyfile(home, 'prefer-light');
        return { DBUS_SESSION_BUS_ADDRESS: address, GSETTINGS_BACKEND: 'keyfile' };
      },
    });
  });
  after(async () => {
    await host?.stop();
    stop(portal);
    await bus?.stop();
  });

  test('the page starts dark and follows every change of the portal while it runs', async () => {
    app = await openMarked(host);
    await paletteBecomes(app, true);
    for (const [value, dark] of [[2, false], [1, true], [0, false]]) {
      portal.stdin.write(`${value}\n`);
      await waitFor(() => portalSays.includes(`changed ${value}`), 'the portal to announce the change');
      await paletteBecomes(app, dark);
    }
    await app.close();
  });
});

describe('GSettings where there is no session bus', () => {
  let host;
  before(async () => {
    host = await startHost({
      env: (home) => {
        writeKeyfile(home, 'prefer-dark');
        return { GSETTINGS_BACKEND: 'keyfile' };
      },
    });
  });
  after(async () => { await host?.stop(); });

  test('the page starts dark and turns light when the setting changes while it runs', async () => {
    const app = await openMarked(host);
    await paletteBecomes(app, true);
    writeKeyfile(host.home, 'default');
    await paletteBecomes(app, false);
    writeKeyfile(host.home, 'prefer-dark');
    await paletteBecomes(app, true);
    await app.close();
  });
});
