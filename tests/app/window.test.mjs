// The window as the X server sees it: title, inner size and the 16x16 icon.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';

import { useProgram, waitFor } from './lib/harness.mjs';

const program = useProgram(before, after);

const x11 = (tool, ...args) => execFileSync(tool, ['-display', program.display.display, ...args], { encoding: 'utf8' });

test('one top-level window "Zanfora" of 1280 x 800 with the 16 x 16 icon', async () => {
  // `xwininfo -tree` lines: 0x20000e "Zanfora": ("zanfora" "Zanfora")  1280x800+0+0  +0+0
  // The walk fails when a window it found is destroyed before it is asked about, as GTK's short-lived
  // start-up windows are: such a walk counts as not found yet.
  const windowLine = () => {
    try {
      return x11('xwininfo', '-root', '-tree').split('\n').find((l) => /"Zanfora": \(/.test(l));
    } catch {
      return undefined;
    }
  };
  const line = await waitFor(windowLine, 'the window to be mapped');
  const [, id, width, height] = line.match(/(0x[0-9a-f]+) "Zanfora": .* (\d+)x(\d+)\+/);
  assert.deepEqual([Number(width), Number(height)], [1280, 800]);
  assert.match(x11('xprop', '-id', id, '-notype', '_NET_WM_NAME'), /= "Zanfora"/);
  assert.match(x11('xwininfo', '-id', id), /Map State: IsViewable/);
  // _NET_WM_ICON is width, height, then ARGB words.
  const icon = x11('xprop', '-id', id, '-notype', '32c', '_NET_WM_ICON').split('=')[1].split(',').map(Number);
  assert.deepEqual(icon.slice(0, 2), [16, 16]);
  assert.equal(icon.length, 2 + 16 * 16);
});
