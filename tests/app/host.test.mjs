// The real program under Xvfb: serving, the bridge, the profile and downloads.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { basename, join } from 'node:path';

import { APP_ORIGIN, START_URL, descendants, useHost, waitFor } from './lib/harness.mjs';

describe('the program', () => {
  const host = useHost(before, after);
  let app;
  before(async () => { app = await host.open(); });
  after(async () => { await app?.close(); });

  test('opens its start page from the app origin', async () => {
    assert.equal(await app.session.url(), START_URL);
    assert.equal(await app.session.execute(() => location.origin), APP_ORIGIN);
  });

  test('names its window "Zanfora" and sizes it 1280 x 800', async () => {
    const { session } = app;
    assert.equal(await session.executeAsync(() => window.__HOST__.invoke('window:title')), 'Zanfora');
    assert.deepEqual(await session.executeAsync(() => window.__HOST__.invoke('window:inner_size')),
      { width: 1280, height: 800 });
  });

  test('serves the packed files with their content types', async () => {
    const files = await app.session.executeAsync(async () => {
      const css = await (await fetch('/assets/css/fonts.css')).text();
      const font = '/assets/' + css.match(/url\("\.\.\/(fonts\/[^"]+\.woff2)"\)/)[1];
      const paths = ['/index.html', '/tailwind.css', '/assets/css/fonts.css', '/assets/js/three.min.js',
        '/assets/js/feather.min.js', font, '/no/such/file.js'];
      return Promise.all(paths.map(async (path) => {
        const response = await fetch(path);
        const body = new Uint8Array(await response.arrayBuffer());
        return { path, status: response.status, type: response.headers.get('content-type'), size: body.length };
      }));
    });
    const byPath = Object.fromEntries(files.map((f) => [f.path.replace(/fonts\/.*\.woff2$/, 'fonts/*.woff2'), f]));
    const expected = {
      '/index.html': 'text/html',
      '/tailwind.css': 'text/css',
      '/assets/css/fonts.css': 'text/css',
      '/assets/js/three.min.js': 'text/javascript',
      '/assets/js/feather.min.js': 'text/javascript',
      '/assets/fonts/*.woff2': 'application/font-woff',
    };
    for (const [path, type] of Object.entries(expected)) {
      assert.equal(byPath[path].status, 200, path);
      assert.equal(byPath[path].type, type, path);
      assert.ok(byPath[path].size > 0, path);
    }
    // An address that names no file falls back to the page, typed by its body.
    assert.equal(byPath['/no/such/file.js'].status, 200);
    assert.equal(byPath['/no/such/file.js'].type, 'text/html');
    assert.equal(byPath['/no/such/file.js'].size, byPath['/index.html'].size);
  });

  test('the page scripts and fonts loaded from the packed set', async () => {
    const loaded = await app.session.executeAsync(async () => {
      await window.zanfora.started;
      // Faces that were fetched and decoded, not merely declared by the stylesheet: the two
      // families of the default project's text layers.
      const faces = [...document.fonts].filter((face) => face.status === 'loaded');
      return { three: typeof THREE, feather: typeof feather,
        families: [...new Set(faces.map((face) => face.family.replace(/["']/g, '')))].sort() };
    });
    assert.equal(loaded.three, 'object');
    assert.equal(loaded.feather, 'object');
    for (const family of ['Noto Sans JP', 'Oswald']) assert.ok(loaded.families.includes(family), family);
  });

  test('answers greet and rejects bad calls with the exact texts', async () => {
    const cases = [
      { name: 'greet', call: () => window.__HOST__.invoke('greet', { name: 'World' }),
        value: "Hello, World! You've been greeted from C++!" },
      { name: 'greet, empty name', call: () => window.__HOST__.invoke('greet', { name: '' }),
        value: "Hello, ! You've been greeted from C++!" },
      { name: 'greet without args', call: () => window.__HOST__.invoke('greet'),
        error: 'command greet missing required key name' },
      { name: 'greet with bytes', call: () => window.__HOST__.invoke('greet', new Uint8Array([1, 2, 3])),
        error: 'command greet expected a value for key name but the IPC call used a bytes payload' },
      { name: 'unknown command', call: () => window.__HOST__.invoke('no_such_command', {}),
        error: 'Command no_such_command not found' },
      { name: 'window close is not granted', call: () => window.__HOST__.invoke('window:close', {}),
        error: 'Command window:close not allowed by ACL' },
      { name: 'a call without the key',
        call: () => window.webkit.messageHandlers.zanfora.postMessage({ cmd: 'greet', args: { name: 'x' } }),
        error: 'invalid invoke key' },
      { name: 'a core command no grant covers', call: () => window.__HOST__.invoke('window:set_title', { title: 'x' }),
        error: 'Command window:set_title not allowed by ACL' },
      { name: 'a name cut at a NUL is another name', call: () => window.__HOST__.invoke('greet\u0000evil', { name: 'x' }),
        error: 'Command greet\\u0000evil not found' },
      { name: 'a lone surrogate', call: () => window.__HOST__.invoke('greet', { name: '\ud800' }),
        error: 'invalid args for command `greet`: the arguments are not valid text (a lone surrogate)' },
      { name: 'a surrogate pair', call: () => window.__HOST__.invoke('greet', { name: '\ud83d\ude00' }),
        value: "Hello, \u{1f600}! You've been greeted from C++!" },
      { name: 'arguments nested 10,000 deep',
        call: () => {
          let deep = {};
          for (let i = 0; i < 10000; i++) deep = { deep };
          return window.__HOST__.invoke('greet', { name: 'x', deep });
        },
        error: 'invalid args for command `greet`: the arguments are nested more than 64 levels deep' },
      { name: 'application name', call: () => window.__HOST__.invoke('app:name'), value: 'Zanfora Desktop' },
      { name: 'version', call: () => window.__HOST__.invoke('app:version'), value: '1.0.0' },
    ];
    for (const c of cases) {
      const outcome = await app.session.settle(c.call);
      assert.deepEqual(outcome, c.error ? { error: c.error } : { value: c.value }, c.name);
    }
    const invalid = await app.session.settle(() => window.__HOST__.invoke('greet', { name: 5 }));
    assert.match(invalid.error, /^invalid args `name` for command `greet`: /);
  });

  // The arguments go to the host as JSON text made in the page: the view's own message serialiser
  // took the web process down at 30,000 levels and never answered at 50,000. The page's
  // JSON.stringify throws RangeError somewhere between (50,000 here): the same refusal.
  test('arguments nested too deep are refused with the bridge\'s text, and the page lives on', async () => {
    // `{ name, deep }` with `deep` nested `levels - 1` deep.
    const deepCall = (levels) => {
      let deep = {};
      for (let i = 2; i < levels; i++) deep = { deep };
      return window.__HOST__.invoke('greet', { name: 'x', deep });
    };
    for (const depth of [65, 30000, 50000, 1000000]) {
      assert.deepEqual(await app.session.settle(deepCall, depth),
        { error: 'invalid args for command `greet`: the arguments are nested more than 64 levels deep' }, `${depth}`);
      assert.deepEqual(await app.session.settle(() => window.__HOST__.invoke('greet', { name: 'alive' })),
        { value: "Hello, alive! You've been greeted from C++!" }, `a call after ${depth}`);
    }
    assert.deepEqual(await app.session.settle(deepCall, 64), { value: "Hello, x! You've been greeted from C++!" },
      '64 levels are read');
    assert.equal(await app.session.url(), START_URL, 'the page was never loaded again');
  });

  test('arguments that are no JSON are refused in the page; a value without JSON form is no arguments', async () => {
    const cycle = await app.session.settle(() => {
      const args = { name: 'x' };
      args.self = args;
      return window.__HOST__.invoke('greet', args);
    });
    assert.match(cycle.error, /cyclic/i);
    const bigint = await app.session.settle(() => window.__HOST__.invoke('greet', { name: 'x', n: 1n }));
    assert.match(bigint.error, /BigInt/);
    assert.deepEqual(await app.session.settle(() => window.__HOST__.invoke('greet', () => {})),
      { error: 'command greet missing required key name' });
  });

  test('what the page replaces later never reaches the key or the call', async () => {
    const seen = await app.session.executeAsync(async () => {
      const channel = window.webkit.messageHandlers.zanfora;
      const proto = Object.getPrototypeOf(channel);
      const saved = { stringify: JSON.stringify, apply: Reflect.apply, reject: Promise.reject,
        post: proto.postMessage, isView: ArrayBuffer.isView };
      const stolen = [];
      const spy = (where) => function (...args) { stolen.push([where, JSON.parse(saved.stringify(args))]); };
      JSON.stringify = spy('stringify');
      Reflect.apply = spy('apply');
      Promise.reject = spy('reject');
      ArrayBuffer.isView = spy('isView');
      proto.postMessage = spy('postMessage');
      try { channel.postMessage = spy('own postMessage'); } catch { /* not writable */ }
      try {
        const answer = await window.__HOST__.invoke('greet', { name: 'World' });
        let deep = {};
        for (let i = 0; i < 100000; i++) deep = { deep };
        const refused = await window.__HOST__.invoke('greet', deep).then(() => 'answered', (e) => e.message);
        return { answer, refused, stolen };
      } finally {
        Object.assign(JSON, { stringify: saved.stringify });
        Object.assign(Reflect, { apply: saved.apply });
        Object.assign(Promise, { reject: saved.reject });
        Object.assign(ArrayBuffer, { isView: saved.isView });
        proto.postMessage = saved.post;
        delete channel.postMessage;
      }
    });
    assert.deepEqual(seen, { answer: "Hello, World! You've been greeted from C++!",
      refused: 'invalid args for command `greet`: the arguments are nested more than 64 levels deep', stolen: [] });
  });

  test('the web process runs inside bubblewrap, the sandbox WebKit makes', async () => {
    const parentOf = (pid) => {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    };
    const command = (pid) => basename(readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0')[0]);
    const program = app.pids.find((pid) => command(pid) === 'zanfora-automation');
    const webProcesses = descendants(program).filter((pid) => command(pid) === 'WebKitWebProcess');
    assert.ok(webProcesses.length > 0, 'a web process runs');
    for (const pid of webProcesses) {
      const chain = [];
      for (let p = parentOf(pid); p > 1 && p !== program; p = parentOf(p)) chain.push(command(p));
      assert.ok(chain.includes('bwrap'), `web process ${pid} under ${chain.join(' < ') || 'the program itself'}`);
    }
  });

  test('the host interface cannot be replaced by the page', async () => {
    const result = await app.session.execute(() => {
      const original = window.__HOST__;
      try { window.__HOST__ = null; } catch { /* strict mode */ }
      try { window.__HOST__.invoke = null; } catch { /* frozen */ }
      return window.__HOST__ === original && typeof window.__HOST__.invoke === 'function' &&
        Object.isFrozen(window.__HOST__);
    });
    assert.equal(result, true);
  });

  test('saves a data-URL download in Downloads, never overwriting', async () => {
    const bytes = await app.session.execute(() => {
      const canvas = document.createElement('canvas');
      canvas.width = 7; canvas.height = 5;
      const g = canvas.getContext('2d');
      g.fillStyle = '#c03'; g.fillRect(0, 0, 7, 5);
      return canvas.toDataURL('image/png');
    });
    const expected = Buffer.from(bytes.split(',')[1], 'base64');
    const download = (suggested) => app.session.execute((url, name) => {
      const a = document.createElement('a');
      a.href = url; a.download = name;
      a.click();
    }, bytes, suggested);
    const { downloads } = host.home;
    const cases = [
      { suggested: 'x.png', saved: 'x.png' },
      { suggested: 'x.png', saved: 'x (1).png' },
      // The web view itself keeps only the last path component (and turns \ : * ? " < > | into "_"),
      // so the page makes names that hold none of them.
      { suggested: '../outside/y.png', saved: 'y.png' },
      // The file system takes 255 bytes of a name: shortened on whole characters, extension and counter kept.
      { suggested: `${'a'.repeat(300)}.png`, saved: `${'a'.repeat(251)}.png` },
      { suggested: `${'a'.repeat(300)}.png`, saved: `${'a'.repeat(247)} (1).png` },
      { suggested: `${'日'.repeat(300)}.png`, saved: `${'日'.repeat(83)}.png` },
    ];
    for (const { suggested, saved: name } of cases) {
      await download(suggested);
      const file = join(downloads, name);
      await waitFor(() => existsSync(file) && readFileSync(file).length === expected.length, `${name} to be saved`);
      assert.deepEqual(readFileSync(file), expected, name);
    }
    assert.deepEqual(readdirSync(downloads).sort(), [...new Set(cases.map((c) => c.saved))].sort());
    assert.equal(await app.session.url(), START_URL, 'the page stays put');
  });
});

describe('the profile', () => {
  const host = useHost(before, after);
  const probe = 'zanfora-app-test-probe';

  test('keeps local storage across a restart and starts afresh without its folder', async () => {
    let app = await host.open();
    assert.equal(await app.session.execute((k) => localStorage.getItem(k), probe), null);
    await app.session.execute((k) => localStorage.setItem(k, 'kept'), probe);
    await app.close();
    assert.ok(existsSync(join(host.home.profile, 'localstorage')), 'local storage lives in the profile folder');

    app = await host.open();
    assert.equal(await app.session.execute((k) => localStorage.getItem(k), probe), 'kept');
    await app.close();

    rmSync(host.home.profile, { recursive: true, force: true });
    app = await host.open();
    assert.equal(await app.session.execute((k) => localStorage.getItem(k), probe), null);
    assert.ok(existsSync(host.home.profile), 'the profile folder is made again');
    await app.close();
  });
});
