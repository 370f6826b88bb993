// The program's GTK file chooser driven with X input only (it is the program's own, so no driver
// sees it): Ctrl+O in the main window opens it, the location entry takes a path.
import { execFileSync } from 'node:child_process';

import { waitFor } from './harness.mjs';

export function chooserIn(display, x) {
  const xwininfo = (...args) => execFileSync('xwininfo', args, { encoding: 'utf8', env: { ...process.env, DISPLAY: display } });
  const allWindows = () => new Set(xwininfo('-root', '-children').match(/0x[0-9a-f]+/g));

  // Visible windows that were not there before, larger than a menu's helper window (or than the
  // size given).
  function newWindows(before, minWidth = 200, minHeight = 100) {
    let tree;
    try {
      tree = xwininfo('-root', '-children');
    } catch {
      return [];
    }
    return [...tree.matchAll(/^\s+(0x[0-9a-f]+) .*?(\d+)x(\d+)[+-]/gm)]
      .filter(([, id, w, h]) => !before.has(id) && Number(w) > minWidth && Number(h) > minHeight)
      .map(([, id]) => id)
      .filter((id) => {
        try {
          return /IsViewable/.test(xwininfo('-id', id));
        } catch {
          return false;
        }
      });
  }

  const press = (id, ...keys) => {
    x.xdotool('windowfocus', '--sync', id);
    x.xdotool('key', '--clearmodifiers', ...keys);
  };

  return {
    press,
    windows: allWindows,
    newWindows,
    // Ctrl+O in the main window: the chooser window that appears.
    async open(main) {
      const before = allWindows();
      press(main, 'ctrl+o');
      const [chooser] = await waitFor(() => {
        const found = newWindows(before);
        return found.length ? found : null;
      }, 'the file chooser');
      return chooser;
    },
    // Takes the first file the chooser lists in the folder it started in, with the keyboard (the
    // file list has the focus when the chooser opens): Home and Return until the chooser is gone,
    // since the folder is listed a moment after the chooser shows.
    async takeFirst(chooser) {
      await waitFor(() => {
        try {
          press(chooser, 'Home');
          press(chooser, 'Return');
          return false;
        } catch {
          return true;  // the chooser has closed
        }
      }, 'the chooser to take the first file', 15000, 700);
    },
    // Types `path` into the chooser's location entry and presses Return until the chooser is gone
    // (the entry may first take Return for its completion).
    async choose(chooser, path) {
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
    },
  };
}
