// Project files in the program as a user has it, with no driver: X key presses only. Ctrl+S writes
// the project into Downloads, Ctrl+O opens a real file through the program's GTK file chooser after
// the program's question, and saving again writes back exactly the record that was opened.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { useProgram, waitFor } from './lib/harness.mjs';
import { x11 } from './lib/x11.mjs';

const program = useProgram(before, after);

// Visible windows that were not there before, larger than a menu's helper window.
function newWindows(before) {
  let tree;
  try {
    tree = execFileSync('xwininfo', ['-root', '-children'], { encoding: 'utf8', env: { ...process.env, DISPLAY: program.display.display } });
  } catch {
    return [];
  }
  return [...tree.matchAll(/^\s+(0x[0-9a-f]+) .*?(\d+)x(\d+)[+-]/gm)]
    .filter(([, id, w, h]) => !before.has(id) && Number(w) > 200 && Number(h) > 100)
    .map(([, id]) => id)
    .filter((id) => {
      try {
        return /IsViewable/.test(execFileSync('xwininfo', ['-id', id], { encoding: 'utf8', env: { ...process.env, DISPLAY: program.display.display } }));
      } catch {
        return false;
      }
    });
}

const allWindows = () => new Set(execFileSync('xwininfo', ['-root', '-children'],
  { encoding: 'utf8', env: { ...process.env, DISPLAY: program.display.display } }).match(/0x[0-9a-f]+/g));

const readRecord = (path) => {
  if (!existsSync(path)) return null;
  try {
    return JSON.parse(readFileSync(path, 'utf8'));
  } catch {
    return null;  // still being written
  }
};

const pressIn = (x) => (id, ...keys) => {
  x.xdotool('windowfocus', '--sync', id);
  x.xdotool('key', '--clearmodifiers', ...keys);
};

// Ctrl+O in the main window: the chooser window that appears.
async function openChooser(x, main) {
  const before = allWindows();
  pressIn(x)(main, 'ctrl+o');
  const [chooser] = await waitFor(() => {
    const found = newWindows(before);
    return found.length ? found : null;
  }, 'the file chooser');
  return chooser;
}

// Types `path` into the chooser's location entry and presses Return until the chooser is gone (the
// entry may first take Return for its completion).
async function chooseIn(x, chooser, path) {
  const press = pressIn(x);
  press(chooser, 'ctrl+l');
  x.xdotool('type', '--delay', '5', path);
  await waitFor(() => {
    try {
      press(chooser, 'Return');
      return false;
    } catch {
      return true;  // the chooser has closed
    }
  }, 'the chooser to take the file', 15000, 700);
}

test('Ctrl+O opens a real .zanfora file through the file chooser; Ctrl+S writes it back unchanged', async () => {
  const x = x11(program.display.display);
  // Start-up may be slow on a loaded machine: the window gets longer than the other waits.
  const main = await waitFor(() => {
    try {
      return x.xdotool('search', '--onlyvisible', '--name', '^Zanfora$').split('\n')[0] || null;
    } catch {
      return null;
    }
  }, 'the main window', 60000);
  const press = pressIn(x);

  // Until the page has started, Ctrl+S does nothing; once it has, the project file appears.
  const first = join(program.home.downloads, 'dorivevu-vor-izazoduva.zanfora');
  const record = await waitFor(() => {
    press(main, 'ctrl+s');
    return readRecord(first);
  }, 'Ctrl+S to save the default project', 30000, 1000);
  assert.equal(record.fileName, 'dorivevu-vor-izazoduva');
  assert.equal(record.historyStack.length, 1);

  const opened = { ...record, fileName: 'from-disk', layers: [{ ...record.layers[0], text: 'FROM DISK' }] };
  const path = join(program.home.root, 'from-disk.zanfora');
  writeFileSync(path, JSON.stringify(opened));

  const chooser = await openChooser(x, main);
  // The program's own chooser: under the product name, over the window (its first file kind, the
  // project files, is what it shows).
  const prop = (name) => execFileSync('xprop', ['-id', chooser, '-notype', name],
    { encoding: 'utf8', env: { ...process.env, DISPLAY: program.display.display } });
  assert.match(prop('_NET_WM_NAME'), /= "Zanfora Desktop"$/m);
  assert.match(prop('WM_TRANSIENT_FOR'), new RegExp(`# 0x${Number(main).toString(16)}$`, 'm'));
  await chooseIn(x, chooser, path);
  const question = await x.window('^Zanfora Desktop$', 'the question before opening');
  press(question, 'Return');  // OK is the default for opening
  await x.windowGone(question);

  const saved = join(program.home.downloads, 'from-disk.zanfora');
  await waitFor(() => {
    press(main, 'ctrl+s');
    return readRecord(saved);
  }, 'Ctrl+S to save the opened project', 15000, 1000);
  // The text layers' boxes of their last draw go along in the record; the new text has a new box.
  const withoutBoxes = (r) => ({ ...r, layers: r.layers.map(({ bounds, ...layer }) => layer) });
  assert.deepEqual(withoutBoxes(readRecord(saved)), withoutBoxes(opened));
});

test('the file chooser starts in Downloads, where Ctrl+S puts project files', async () => {
  const x = x11(program.display.display);
  const press = pressIn(x);
  const main = await x.window('^Zanfora$');
  const chooser = await openChooser(x, main);
  // A bare name is taken from the folder the chooser shows: the file the first Ctrl+S wrote, which
  // is only in Downloads. Its question shows that it was found; Cancel leaves the project as it is.
  await chooseIn(x, chooser, 'dorivevu-vor-izazoduva.zanfora');
  const question = await x.window('^Zanfora Desktop$', 'the question before opening');
  press(question, 'Escape');
  await x.windowGone(question);
});
