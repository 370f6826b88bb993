// The saved project where the machine fails it: a full disk at start and while running (a small
// tmpfs as the profile folder), a damaged storage database, the profile folder removed while
// running, a profile folder that cannot be used. Nothing saved is lost and nothing fails silently.
import { after, afterEach, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import {
  existsSync, readFileSync, readdirSync, rmSync, truncateSync, writeFileSync, mkdirSync, statSync,
} from 'node:fs';
import { join } from 'node:path';

import { buildDir, makeHome, startDisplay, useHost, waitFor } from './lib/harness.mjs';
import { fill, mountTmpfs } from './lib/mounts.mjs';
import { answerFatalDialog } from './lib/fatal.mjs';
import {
  COPY, commit as commitIn, copied as copiedIn, editorRuns, layersOf as layersIn,
} from './lib/saved.mjs';

const NOT_SAVED = 'CHANGES ARE NOT BEING SAVED: ';
const RESTORED = /restored from the program's own copy/;

const openEditor = editorRuns(afterEach);
const commit = (app) => commitIn(app.session);
const layersOf = (app) => layersIn(app.session);
const lasting = (app) => app.session.execute(() => document.getElementById('lastingNotice')?.isConnected
  ? document.getElementById('lastingNotice').textContent : '');
const passing = (app) => app.session.execute(() => document.getElementById('pageNotice')?.textContent ?? '');
const copied = (app, profile) => copiedIn(app.session, profile);

describe('a full disk (a small tmpfs as the profile folder)', () => {
  const mounted = {};
  // Unmounted before the home goes: hooks run in the order they are declared.
  after(() => mounted.unmount?.());
  const host = useHost(before, after);
  before(() => Object.assign(mounted, mountTmpfs(host.home.profile, { size: '4m' })));

  test('while running: the notice comes at once and stays until a write fits; nothing saved is replaced', async (t) => {
    if (mounted.reason) return t.skip(mounted.reason);
    let app = await openEditor(host);
    await commit(app);
    let layers = await commit(app);
    await copied(app, host.home.profile);
    const before = readFileSync(join(host.home.profile, COPY), 'utf8');

    const filler = fill(host.home.profile);
    await commit(app);
    await waitFor(async () => (await lasting(app)).includes(`${NOT_SAVED}not enough space in ${host.home.profile}`),
      'the notice of the full disk');
    await commit(app);
    assert.equal(readFileSync(join(host.home.profile, COPY), 'utf8'), before, 'the saved copy is kept whole');
    assert.match(await lasting(app), /not enough space/, 'the notice stays');

    filler.remove();
    layers = await commit(app);
    await waitFor(async () => !(await lasting(app)).includes(NOT_SAVED), 'the notice to go with the first write');
    await copied(app, host.home.profile);
    await app.close();
    app = await openEditor(host);
    assert.equal(await layersOf(app), layers);
    await app.close();
  });

  test('at start: the saved project opens, and the first edit says it is not saved', async (t) => {
    if (mounted.reason) return t.skip(mounted.reason);
    let app = await openEditor(host);
    const layers = await commit(app);
    await copied(app, host.home.profile);
    await app.close();

    const filler = fill(host.home.profile);
    try {
      app = await openEditor(host);
      assert.equal(await layersOf(app), layers, 'the saved project, not the default one');
      await commit(app);
      await waitFor(async () => (await lasting(app)).includes(NOT_SAVED), 'the notice of the full disk');
      await app.close();
    } finally {
      filler.remove();
    }
    app = await openEditor(host);
    assert.ok(await layersOf(app) >= layers);
    await app.close();
  });
});

describe('the web view loses its storage', () => {
  const host = useHost(before, after);

  test('a damaged storage database: the project comes back from the host copy, with a notice', async () => {
    const database = join(host.home.profile, 'localstorage', 'zanfora_localhost_0.localstorage');
    const damages = [
      ['cut to half', () => {
        for (const file of [database, `${database}-wal`]) {
          if (existsSync(file)) truncateSync(file, Math.floor(statSync(file).size / 2));
        }
      }],
      ['overwritten', () => {
        for (const file of [database, `${database}-wal`]) {
          if (existsSync(file)) writeFileSync(file, Buffer.alloc(statSync(file).size, 0xa5));
        }
      }],
    ];
    for (const [how, damage] of damages) {
      let app = await openEditor(host);
      await commit(app);
      const layers = await commit(app);
      await copied(app, host.home.profile);
      await app.close();
      assert.ok(existsSync(database), 'the web view keeps its storage where the test looks');
      damage();
      app = await openEditor(host);
      assert.equal(await layersOf(app), layers, how);
      assert.match(await passing(app), RESTORED, how);
      await app.close();
    }
  });

  test('the profile folder removed while running: the next write makes it again', async () => {
    let app = await openEditor(host);
    await commit(app);
    await copied(app, host.home.profile);
    rmSync(host.home.profile, { recursive: true, force: true });
    const layers = await commit(app);
    await copied(app, host.home.profile);
    assert.equal(await lasting(app), '', 'no notice: the write succeeded');
    await app.close();
    app = await openEditor(host);
    assert.equal(await layersOf(app), layers);
    await app.close();
  });
});

describe('a profile folder that cannot be used', () => {
  const cleanup = [];
  afterEach(async () => { for (const step of cleanup.splice(0).reverse()) await step(); });

  // [why, set-up of the home -> {expected words}, ...]
  const cases = [
    ['read-only', (home) => {
      const mounted = mountTmpfs(home.profile, { size: '64k', readOnly: true });
      if (mounted.reason) return { skip: mounted.reason };
      cleanup.push(mounted.unmount);
      return { says: `the folder ${home.profile} cannot be written (Read-only file system)` };
    }],
    ['not creatable', (home) => {
      rmSync(home.env.XDG_DATA_HOME, { recursive: true, force: true });
      writeFileSync(home.env.XDG_DATA_HOME, 'a file where the data folder should be');
      return { says: `the folder ${home.profile} cannot be created (Not a directory)` };
    }],
  ];
  for (const [why, prepare] of cases) {
    test(`${why}: a dialog names the folder and why, then exit 101`, async (t) => {
      const display = await startDisplay();
      const home = makeHome();
      cleanup.push(() => display.stop(), () => home.remove());
      mkdirSync(home.env.XDG_DATA_HOME, { recursive: true });
      const set = prepare(home);
      if (set.skip) return t.skip(set.skip);
      const env = { ...process.env, ...home.env, DISPLAY: display.display, LANG: 'C.UTF-8' };
      delete env.WAYLAND_DISPLAY;
      delete env.DBUS_SESSION_BUS_ADDRESS;
      const program = spawn(join(buildDir(), 'zanfora'), [], { env, stdio: ['ignore', 'ignore', 'pipe'] });
      cleanup.push(() => { if (program.exitCode === null) program.kill('SIGKILL'); });
      let stderr = '';
      program.stderr.on('data', (d) => { stderr += d; });
      const exited = once(program, 'exit');
      await waitFor(() => stderr.includes(set.says), `stderr to say "${set.says}"`);
      assert.equal(program.exitCode, null, 'the program waits for the dialog');
      await answerFatalDialog(display.display);
      const [code] = await exited;
      assert.equal(code, 101);
    });
  }
});

describe('downloads on a full disk (a small tmpfs as Downloads)', () => {
  const mounted = {};
  after(() => mounted.unmount?.());
  const host = useHost(before, after);
  before(() => Object.assign(mounted, mountTmpfs(host.home.downloads, { size: '256k' })));

  // [what, room left in bytes, how the download starts]
  const cases = [
    ['a PNG export with 16 KiB free', 16384, (app) => app.session.execute(() => document.getElementById('downloadPNG').click())],
    ['a project file (Ctrl+S) with nothing free', 0, (app) => app.session.execute(() => window.zanfora.saveProjectFile())],
  ];
  for (const [what, room, start] of cases) {
    test(`${what}: said to have failed for lack of space, no partial file left`, async (t) => {
      if (mounted.reason) return t.skip(mounted.reason);
      const app = await openEditor(host);
      const filler = fill(host.home.downloads);
      const fillerPath = join(host.home.downloads, 'filler');
      truncateSync(fillerPath, statSync(fillerPath).size - room);
      const said = readFileSync(host.home.log, 'utf8').length;
      try {
        await start(app);
        const expected = `download failed: not enough space in ${host.home.downloads}`;
        await waitFor(() => readFileSync(host.home.log, 'utf8').slice(said).includes(expected), `"${expected}"`);
        assert.deepEqual(readdirSync(host.home.downloads), ['filler'], 'nothing but the filler');
      } finally {
        filler.remove();
        await app.close();
      }
    });
  }
});
