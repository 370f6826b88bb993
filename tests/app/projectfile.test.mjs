// Project files in the program as a user has it, with no driver: X key presses only. Ctrl+S writes
// the project into Downloads, Ctrl+O opens a real file through the program's GTK file chooser after
// the program's question, and saving again writes back exactly the record that was opened.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { chooserIn } from './lib/chooser.mjs';
import { useProgram, waitFor } from './lib/harness.mjs';
import { x11 } from './lib/x11.mjs';

const program = useProgram(before, after);

const readRecord = (path) => {
  if (!existsSync(path)) return null;
  try {
    return JSON.parse(readFileSync(path, 'utf8'));
  } catch {
    return null;  // still being written
  }
};

test('Ctrl+O opens a real .zanfora file through the file chooser; Ctrl+S writes it back unchanged', async () => {
  const x = x11(program.display.display);
  // Start-up may be slow on a loaded machine: the window gets longer than the other waits.
  const main = await x.window('^Zanfora$', 'the main window', 60000);
  const chooserOf = chooserIn(program.display.display, x);
  const { press } = chooserOf;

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

  const chooser = await chooserOf.open(main);
  // The program's own chooser: under the product name, over the window (its first file kind, the
  // project files, is what it shows).
  const prop = (name) => execFileSync('xprop', ['-id', chooser, '-notype', name],
    { encoding: 'utf8', env: { ...process.env, DISPLAY: program.display.display } });
  assert.match(prop('_NET_WM_NAME'), /= "Zanfora Desktop"$/m);
  assert.match(prop('WM_TRANSIENT_FOR'), new RegExp(`# 0x${Number(main).toString(16)}$`, 'm'));
  await chooserOf.choose(chooser, path);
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
  const chooserOf = chooserIn(program.display.display, x);
  const { press } = chooserOf;
  const main = await x.window('^Zanfora$');
  const chooser = await chooserOf.open(main);
  // A bare name is taken from the folder the chooser shows: the file the first Ctrl+S wrote, which
  // is only in Downloads. Its question shows that it was found; Cancel leaves the project as it is.
  await chooserOf.choose(chooser, 'dorivevu-vor-izazoduva.zanfora');
  const question = await x.window('^Zanfora Desktop$', 'the question before opening');
  press(question, 'Escape');
  await x.windowGone(question);
});
