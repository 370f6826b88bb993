// Dragging on the preview in the program with real X pointer input (xdotool): other buttons than the
// left one change nothing (the table shared with the Chromium tests), and a left drag moves and
// snaps, also when it is let go outside the window.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { START_URL, useHost, waitFor } from './lib/harness.mjs';
import { x11 } from './lib/x11.mjs';
import {
  MOVE, OTHER_BUTTON_CASES, UNCHANGED, X_BUTTONS, pointerSummary, prepareRedoBranch, titleCentre,
} from '../cases/pointer.mjs';
import { forgetSaved } from './lib/saved.mjs';

// The default project with a redo branch (see prepareRedoBranch), and a record of the last pointer
// move the page has seen. Returns the title's centre in client coordinates.
async function freshProject(session) {
  await forgetSaved(session);
  await session.navigate(START_URL);
  await session.executeAsync(() => window.zanfora.started);
  await session.execute(() => {
    window.lastMove = null;
    window.addEventListener('pointermove', (e) => { window.lastMove = [e.clientX, e.clientY]; }, true);
  });
  await session.execute(prepareRedoBranch);
  return session.execute(titleCentre);
}

const isSnapped = ({ posX, posY }) => {
  // The default canvas, 1200 x 630 in 12 x 12 steps of 100 and 52.5 pixels.
  const off = (abs, step) => Math.abs(abs / step - Math.round(abs / step)) * step;
  return off(600 + posX, 100) <= 0.5 && off(315 - posY, 52.5) <= 0.5;
};

describe('the pointer on the preview in the program', () => {
  const host = useHost(before, after);
  let app;
  let x;
  let origin;
  // The screen point of a client point: the web view fills the window, one CSS pixel to a pixel.
  const screen = ([cx, cy]) => [Math.round(origin.x + cx), Math.round(origin.y + cy)];
  // Moves the X pointer to client point `to` and waits until the page has seen the move there, so
  // that every event before it has been handled.
  const settleAt = async (to) => {
    x.xdotool('mousemove', ...screen(to));
    const want = to.map(Math.round);
    await waitFor(async () => {
      const seen = await app.session.execute(() => window.lastMove);
      return seen && Math.round(seen[0]) === want[0] && Math.round(seen[1]) === want[1];
    }, `the page to see the pointer at ${to}`);
  };
  const path = (from, to, steps, each) => {
    for (let i = 1; i <= steps; i++) {
      each([from[0] + ((to[0] - from[0]) * i) / steps, from[1] + ((to[1] - from[1]) * i) / steps]);
    }
  };

  before(async () => {
    app = await host.open();
    await app.session.executeAsync(() => window.zanfora.started);
    x = x11(host.display);
    origin = x.geometry(await x.window('^Zanfora$'));
    assert.equal(await app.session.execute(() => window.devicePixelRatio), 1);
  });
  after(async () => { await app?.close(); });

  for (const c of OTHER_BUTTON_CASES) {
    test(`${c.name} on the title changes nothing`, async () => {
      const title = await freshProject(app.session);
      assert.deepEqual(await app.session.execute(pointerSummary), UNCHANGED, `${c.name}: before`);
      const button = X_BUTTONS[c.button];
      const target = [title[0] + MOVE[0], title[1] + MOVE[1]];
      x.xdotool('mousemove', ...screen(title));
      if (c.hold) x.xdotool('mousedown', button);
      else x.xdotool('click', button);
      path(title, target, 10, (p) => x.xdotool('mousemove', ...screen(p)));
      await settleAt(target);
      assert.deepEqual(await app.session.execute(pointerSummary), UNCHANGED, `${c.name}: after the moves`);
      if (c.hold) x.xdotool('mouseup', button);
      await settleAt([title[0] - 40, title[1] + 10]);
      assert.deepEqual(await app.session.execute(pointerSummary), UNCHANGED, c.name);
    });
  }

  test('a left drag moves the title and snaps it, one snapshot; let go outside the window, it stops there', async () => {
    const title = await freshProject(app.session);
    const target = [title[0] + MOVE[0], title[1] + MOVE[1]];
    x.drag(screen(title), screen(target), 10);
    await waitFor(() => app.session.execute(() => !window.zanfora.state.isDragging), 'the drag to end');
    let seen = await app.session.execute(pointerSummary);
    const [posX, posY] = seen.positions[0];
    assert.ok(posX > 100 && posY < -80 && isSnapped({ posX, posY }), `dropped at ${posX}, ${posY}`);
    // The drag selected the title and was recorded once, which ends the redo branch.
    assert.deepEqual([seen.selected, seen.history, seen.index, seen.redo], [['text', 1], 2, 1, false]);

    // Out past the window's right edge, let go there, and back over the preview without a button.
    const dropped = await app.session.execute(titleCentre);
    const outside = [origin.width + 120, dropped[1] + 40];
    x.xdotool('mousemove', ...screen(dropped), 'mousedown', 1);
    path(dropped, outside, 10, (p) => x.xdotool('mousemove', ...screen(p)));
    x.xdotool('mouseup', 1);
    await waitFor(() => app.session.execute(() => !window.zanfora.state.isDragging), 'the drag to end outside');
    const outsideAt = (await app.session.execute(pointerSummary)).positions[0];
    assert.ok(outsideAt[0] > 600, `carried past the canvas edge: ${outsideAt}`);
    await settleAt(title);
    seen = await app.session.execute(pointerSummary);
    assert.deepEqual(seen.positions[0], outsideAt, 'the layer no longer follows the pointer');
    assert.ok(isSnapped({ posX: outsideAt[0], posY: outsideAt[1] }));
    assert.deepEqual([seen.history, seen.index, seen.dragging], [3, 2, false]);
  });
});
