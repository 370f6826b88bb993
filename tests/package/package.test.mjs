// The Debian package as a user meets it: built by CPack from the build tree, checked by the
// ecosystem's validators, then (as root) installed with apt-get, started from its desktop entry's
// command outside the source tree, and purged again without leaving a file behind.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { once } from 'node:events';
import { existsSync, mkdtempSync, readFileSync, readdirSync, realpathSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { gunzipSync } from 'node:zlib';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { buildDir, descendants, makeHome, startDisplay, waitFor } from '../app/lib/harness.mjs';
import { DEFAULT_FIELDS, defaultProject } from '../../web/src/model/document.js';
import { OPACITY } from '../../web/src/render/outlines.js';
import { SHORTCUT_LIST } from '../../web/src/model/shortcuts.js';
import { render as drawIcon } from '../../icons/make-icons.mjs';
import { readWindow, requestClose } from './lib/x11.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const ID = 'com.pelluvia.zanfora';
const VERSION = readFileSync(join(repo, 'CMakeLists.txt'), 'utf8').match(/project\(zanfora VERSION ([\d.]+)/)[1];
const ICON_SIZES = [16, 32, 128, 256];
// Everything the package may put on a machine; the automation build, the tests and the benchmarks
// never belong to it.
const FILES = [
  '/usr/bin/zanfora',
  `/usr/share/applications/${ID}.desktop`,
  '/usr/share/doc/zanfora/changelog.gz',
  '/usr/share/doc/zanfora/copyright',
  ...ICON_SIZES.map((s) => `/usr/share/icons/hicolor/${s}x${s}/apps/${ID}.png`),
  '/usr/share/man/man1/zanfora.1.gz',
  `/usr/share/metainfo/${ID}.metainfo.xml`,
].sort();

const run = (tool, args, options = {}) => execFileSync(tool, args, { encoding: 'utf8', ...options });
const installed = () => spawnSync('dpkg-query', ['-W', '-f=${db:Status-Status}', 'zanfora'], { encoding: 'utf8' })
  .stdout === 'installed';
const desktopKeys = (text) => Object.fromEntries(
  text.split('\n').filter((l) => /^[A-Za-z]+=/.test(l)).map((l) => [l.slice(0, l.indexOf('=')), l.slice(l.indexOf('=') + 1)]));

let work;
let deb;
let root;
before(() => {
  work = mkdtempSync(join(tmpdir(), 'zanfora-package-'));
  run('cpack', ['--config', join(buildDir(), 'CPackConfig.cmake'), '-B', work]);
  const name = readdirSync(work).find((f) => f.endsWith('.deb'));
  assert.ok(name, 'cpack made no .deb');
  deb = join(work, name);
  root = join(work, 'root');
  run('dpkg-deb', ['-x', deb, root]);
});
after(() => { if (work) rmSync(work, { recursive: true, force: true }); });

test('the package: its files, fields and computed dependencies, clean for lintian and the validators', () => {
  const arch = run('dpkg', ['--print-architecture']).trim();
  assert.equal(deb, join(work, `zanfora_${VERSION}_${arch}.deb`));
  const files = run('dpkg-deb', ['-c', deb]).split('\n')
    .filter((l) => l && !l.startsWith('d')).map((l) => l.slice(l.indexOf('./') + 1)).sort();
  assert.deepEqual(files, FILES);
  // The application build itself, stripped: the same build id as build/zanfora.
  const buildId = (file) => run('readelf', ['-n', file]).match(/Build ID: (\w+)/)[1];
  assert.equal(buildId(join(root, 'usr/bin/zanfora')), buildId(join(buildDir(), 'zanfora')));
  assert.notEqual(buildId(join(root, 'usr/bin/zanfora')), buildId(join(buildDir(), 'zanfora-automation')));
  const field = (name) => run('dpkg-deb', ['-f', deb, name]).trim();
  assert.equal(field('Package'), 'zanfora');
  assert.equal(field('Version'), VERSION);
  assert.equal(field('Section'), 'graphics');
  // dpkg-shlibdeps names the libraries' packages with their minimum versions.
  for (const lib of ['libwebkit2gtk-4.1-0', 'libgtk-3-0', 'libglib2.0-0', 'libbrotli1', 'libwebp7', 'libc6']) {
    assert.match(field('Depends'), new RegExp(`(^|, )${lib.replace(/\./g, '\\.')} \\(>= [^)]+\\)`), lib);
  }
  // The editor's own texts (menu placeholders, its questions) are Japanese, and the window's native
  // parts (menus, dialogs) draw them in the system's fonts: without a Japanese face they are boxes.
  assert.match(field('Recommends'), /(^|, )fonts-noto-cjk(,|$)/);

  for (const size of ICON_SIZES) {
    assert.deepEqual(readFileSync(join(root, `usr/share/icons/hicolor/${size}x${size}/apps/${ID}.png`)),
      readFileSync(join(repo, 'icons', `zanfora-${size}.png`)), `${size}px icon`);
  }
  const desktop = join(root, `usr/share/applications/${ID}.desktop`);
  const keys = desktopKeys(readFileSync(desktop, 'utf8'));
  assert.equal(keys.Name, 'Zanfora Desktop');
  assert.equal(keys.Icon, ID);
  assert.equal(run('desktop-file-validate', [desktop]), '');
  const metainfo = join(root, `usr/share/metainfo/${ID}.metainfo.xml`);
  const xml = readFileSync(metainfo, 'utf8');
  assert.match(xml, new RegExp(`<id>${ID}</id>`));
  assert.match(xml, new RegExp(`<launchable type="desktop-id">${ID}.desktop</launchable>`));
  assert.match(xml, new RegExp(`<release version="${VERSION.replace(/\./g, '\\.')}" date="\\d{4}-\\d\\d-\\d\\d"/>`));
  assert.doesNotMatch(run('appstreamcli', ['validate', '--no-net', '--no-color', metainfo]), /^[EW]: /m);
  // The tree as a whole: the metadata's launchable entry and its icons are where it says.
  assert.doesNotMatch(run('appstreamcli', ['validate-tree', '--no-net', '--no-color', root]), /^[EW]: /m);
  // lintian exits non-zero when it finds an error. Its information tags are shown too: the executable
  // is built hardened as Debian builds its packages, so no hardening tag (hardening-no-bindnow,
  // hardening-no-fortify-functions, hardening-no-pie, ...) may come back, whatever its level.
  const report = spawnSync('lintian', ['--no-tag-display-limit', '--display-info', deb], { encoding: 'utf8' });
  assert.equal(report.status, 0, report.stdout + report.stderr);
  assert.doesNotMatch(report.stdout, /^E: /m);
  assert.doesNotMatch(report.stdout, /^[EWIPX]: zanfora: hardening-/m);
});

test('the manual page names every shortcut of the editor and the project files', () => {
  const page = gunzipSync(readFileSync(join(root, 'usr/share/man/man1/zanfora.1.gz'))).toString('utf8')
    .replace(/\\f[BIRP]/g, '').replace(/\\-/g, '-');
  for (const [keys] of SHORTCUT_LIST) assert.ok(page.includes(keys), `${keys} is not in the manual page`);
  assert.match(page, /\.zanfora/);
});

const notRoot = process.getuid() !== 0 && 'not root: the install test (apt-get install, start, purge) is skipped';

// One install test at a time on a machine: the package is system-wide. The lock is held by a child
// `flock` for as long as its standard input stays open, so it goes with this process however it ends.
async function lockMachine() {
  const holder = spawn('flock', ['-w', '900', '/tmp/zanfora-package-test.lock', '-c', 'echo locked; exec cat'],
    { stdio: ['pipe', 'pipe', 'inherit'] });
  const [data] = await Promise.race([once(holder.stdout, 'data'), once(holder, 'exit')]);
  if (String(data).trim() !== 'locked') throw new Error('another install test held the machine for 15 minutes');
  return () => { holder.stdin.end(); return once(holder, 'exit'); };
}

test('installed with apt-get, started from the desktop entry, composes the default project; purge removes every file',
  { skip: notRoot, timeout: 20 * 60 * 1000 }, async (t) => {
    const unlock = await lockMachine();
    t.after(unlock);
    if (installed()) {
      t.skip('zanfora is installed on this machine already: the install test leaves it alone');
      return;
    }
    const apt = (...args) => run('apt-get', ['-y', '-q', '-o', 'DPkg::Lock::Timeout=600', ...args],
      { env: { ...process.env, DEBIAN_FRONTEND: 'noninteractive' } });
    // A test stopped half-way still ends what it started and takes the package off the machine.
    const purge = () => { if (installed()) apt('purge', 'zanfora'); };
    const onSignal = (signal) => {
      for (const pid of descendants(process.pid)) {
        try { process.kill(pid, 'SIGKILL'); } catch { /* gone already */ }
      }
      try { purge(); } finally { process.exit(128 + (signal === 'SIGINT' ? 2 : 15)); }
    };
    process.once('SIGINT', onSignal);
    process.once('SIGTERM', onSignal);
    let list;
    try {
      apt('install', '--no-install-recommends', deb);
      list = run('dpkg', ['-L', 'zanfora']).split('\n').filter(Boolean);
      assert.deepEqual(list.filter((p) => !statSync(p).isDirectory()).sort(), FILES);
      await startFromMenuEntry();
    } finally {
      process.off('SIGINT', onSignal);
      process.off('SIGTERM', onSignal);
      purge();
    }
    assert.equal(installed(), false);
    // Folders shared with other packages stay; nothing of ours may.
    const left = list.filter((p) => existsSync(p));
    const owned = new Set(spawnSync('dpkg-query', ['-S', ...left], { encoding: 'utf8' }).stdout
      .split('\n').filter(Boolean).map((l) => l.slice(l.lastIndexOf(': ') + 2)));
    assert.deepEqual(left.filter((p) => !owned.has(p)), []);
  });

// Starts the installed program as the application menu does, from the entry's Exec line with the
// system's PATH, in a throwaway HOME outside the source tree, and checks what the user sees.
async function startFromMenuEntry() {
  const entry = desktopKeys(readFileSync(`/usr/share/applications/${ID}.desktop`, 'utf8'));
  const [program, ...args] = entry.Exec.split(' ').filter((w) => w && !/^%[fFuUdDnNickvm]$/.test(w));
  const display = await startDisplay();
  const home = makeHome();
  const env = { ...process.env, ...home.env, DISPLAY: display.display, PATH: '/usr/sbin:/usr/bin:/sbin:/bin' };
  for (const name of ['WAYLAND_DISPLAY', 'DBUS_SESSION_BUS_ADDRESS', 'XAUTHORITY', 'GTK_THEME']) delete env[name];
  const app = spawn(program, args, { cwd: home.root, env, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  app.stderr.on('data', (d) => { stderr += d; });
  const exited = once(app, 'exit');
  try {
    await once(app, 'spawn');
    assert.equal(realpathSync(`/proc/${app.pid}/exe`), '/usr/bin/zanfora');
    assert.ok(!home.root.startsWith(repo));
    const x11 = (tool, ...rest) => run(tool, ['-display', display.display, ...rest]);
    // `xwininfo -tree` lines: 0x20000e "Zanfora": ("zanfora" "Zanfora")  1280x800+0+0  +0+0
    const line = await waitFor(() => {
      try {
        return x11('xwininfo', '-root', '-tree').split('\n').find((l) => /"Zanfora": \(/.test(l));
      } catch {
        return undefined;  // a short-lived start-up window vanished during the walk
      }
    }, 'the window to be mapped', 60000);
    const [, id, width, height] = line.match(/(0x[0-9a-f]+) "Zanfora": .* (\d+)x(\d+)\+/);
    assert.deepEqual([Number(width), Number(height)], [1280, 800]);
    assert.match(x11('xprop', '-id', id, '-notype', '_NET_WM_NAME'), /= "Zanfora"$/m);
    // The menu matches the running window to its entry by StartupWMClass.
    const wmClass = [...x11('xprop', '-id', id, '-notype', 'WM_CLASS').matchAll(/"([^"]*)"/g)].map((m) => m[1]);
    assert.ok(wmClass.includes(entry.StartupWMClass), `WM_CLASS ${wmClass} lacks ${entry.StartupWMClass}`);
    // _NET_WM_ICON: width, height, then one ARGB word per pixel of the 16 x 16 icon.
    const icon = x11('xprop', '-id', id, '-notype', '32c', '_NET_WM_ICON').split('=')[1].split(',').map(Number);
    const drawn = drawIcon(16);
    const argb = Array.from({ length: 256 }, (_, i) =>
      ((drawn[i * 4 + 3] << 24) | (drawn[i * 4] << 16) | (drawn[i * 4 + 1] << 8) | drawn[i * 4 + 2]) >>> 0);
    assert.deepEqual(icon, [16, 16, ...argb]);

    await waitFor(() => composedDefaultProject(readWindow(display.display, id)),
      'the preview to show the default project', 120000, 500);
    await requestClose(display.display, id);
    const [code] = await exited;
    assert.equal(code, 0, stderr);
  } finally {
    if (app.exitCode === null && app.signalCode === null) {
      app.kill('SIGKILL');
      await exited;
    }
    await display.stop();
    home.remove();
  }
}

// The default project's background and its two translucent shapes, each in its own colour as
// composed over the background: a round disc for the circle and a large patch for the star, so
// neither a colour swatch of the cards nor a half-drawn page passes.
function composedDefaultProject(image) {
  const hex = (h) => [1, 3, 5].map((i) => parseInt(h.slice(i, i + 2), 16));
  const bg = hex(DEFAULT_FIELDS.bgColor);
  const [circle, star] = ['circle', 'star'].map((type) => {
    const shape = defaultProject().shapes.find((s) => s.type === type);
    return hex(shape.color).map((c, i) => Math.round(c * OPACITY + bg[i] * (1 - OPACITY)));
  });
  const near = (a, b) => Math.abs(a[0] - b[0]) <= 3 && Math.abs(a[1] - b[1]) <= 3 && Math.abs(a[2] - b[2]) <= 3;
  let bgCount = 0;
  let starCount = 0;
  const disc = { count: 0, left: Infinity, right: -1, top: Infinity, bottom: -1 };
  for (let y = 0; y < image.height; y++) {
    for (let x = 0; x < image.width; x++) {
      const px = image.rgb(x, y);
      if (near(px, bg)) bgCount++;
      else if (near(px, star)) starCount++;
      else if (near(px, circle)) {
        disc.count++;
        disc.left = Math.min(disc.left, x); disc.right = Math.max(disc.right, x);
        disc.top = Math.min(disc.top, y); disc.bottom = Math.max(disc.bottom, y);
      }
    }
  }
  const w = disc.right - disc.left + 1;
  const h = disc.bottom - disc.top + 1;
  return bgCount > 100000 && starCount > 5000 && disc.count > 10000 &&
    Math.abs(w - h) <= 0.03 * w && disc.count >= 0.75 * (Math.PI / 4) * w * h;
}
