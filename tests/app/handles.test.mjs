// Handles, smart guides and zoom in the program with real X pointer input and keys (xdotool): the
// same gestures as the Chromium run (tests/cases/handles.mjs).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { START_URL, useHost, waitFor } from './lib/harness.mjs';
import { x11 } from './lib/x11.mjs';
import { GESTURES, GRID_SNAPPED_CENTRE, circleSummary, clientOf, prepareLine, prepareScene } from '../cases/handles.mjs';
import { forgetSaved } from './lib/saved.mjs';

describe('handles, guides and zoom on the preview in the program', () => {
  const host = useHost(before, after);
  let app;
  let x;
  let win;
  let origin;
  const screen = ([cx, cy]) => [Math.round(origin.x + cx), Math.round(origin.y + cy)];
  const at = async (point) => screen(await app.session.execute(clientOf, point));
  const idle = () => waitFor(() => app.session.execute(() => !window.zanfora.state.isDragging), 'the drag to end');

  async function gesture({ from, through }, { alt = false } = {}) {
    x.xdotool('mousemove', ...(await at(from)));
    if (alt) x.xdotool('keydown', 'alt');
    x.xdotool('mousedown', 1);
    // Each move is let reach the page before the next: the web view joins moves that come faster
    // than it draws, and the guides count the moves that linger near a line.
    for (const point of through) {
      const to = await at(point);
      x.xdotool('mousemove', ...to);
      await waitFor(async () => {
        const seen = await app.session.execute(() => window.lastMove);
        return seen && screen(seen).join() === to.join();
      }, `the page to see the pointer at ${to}`);
    }
    x.xdotool('mouseup', 1);
    if (alt) x.xdotool('keyup', 'alt');
    await idle();
  }

  async function fresh() {
    await forgetSaved(app.session);
    await app.session.navigate(START_URL);
    await app.session.executeAsync(() => window.zanfora.started);
    await app.session.execute(prepareScene);
    await app.session.execute(() => {
      window.lastMove = null;
      window.addEventListener('pointermove', (e) => { window.lastMove = [e.clientX, e.clientY]; }, true);
    });
  }

  before(async () => {
    app = await host.open();
    await app.session.executeAsync(() => window.zanfora.started);
    x = x11(host.display);
    win = await x.window('^Zanfora$');
    origin = x.geometry(win);
  });
  after(async () => { await app?.close(); });

  test('a corner handle resizes the circle; the rotation handle turns a line a quarter turn', async () => {
    await fresh();
    const before = (await app.session.execute(circleSummary)).history;
    await gesture(GESTURES.resize);
    const resized = await app.session.execute(circleSummary);
    // Whole screen pixels at 50 %: the press and the release each lie within a canvas pixel of the
    // table's points.
    assert.ok(Math.abs(resized.radius - GESTURES.resize.radius) <= 1, `radius ${resized.radius}`);
    assert.equal(resized.history, before + 1);
    await app.session.execute(prepareLine);
    await gesture(GESTURES.turn);
    const angle = await app.session.execute(() => window.zanfora.state.shapes[2].angle);
    assert.ok(Math.abs(angle - GESTURES.turn.angle) <= 1, `angle ${angle}`);
  });

  test('a move is held at the canvas centre and at the square\'s edge, and not with Alt', async () => {
    await fresh();
    await gesture(GESTURES.centre);
    let seen = await app.session.execute(circleSummary);
    assert.deepEqual([seen.posX, seen.posY], GESTURES.centre.held);
    await fresh();
    await gesture(GESTURES.centre, { alt: true });
    seen = await app.session.execute(circleSummary);
    assert.deepEqual([seen.posX, seen.posY], GRID_SNAPPED_CENTRE);
    await fresh();
    await gesture(GESTURES.edge);
    assert.equal((await app.session.execute(circleSummary)).posX, GESTURES.edge.heldX);
  });

  test('Ctrl+plus, Ctrl+minus, Ctrl+0 and Ctrl+wheel zoom the preview, not the web view; a drag at 200 %', async () => {
    await fresh();
    const zoom = () => app.session.execute(() => [window.zanfora.shownZoom(), window.devicePixelRatio, window.innerWidth]);
    const [, ratio, width] = await zoom();
    x.xdotool('windowfocus', '--sync', win);
    x.xdotool('key', '--clearmodifiers', 'ctrl+0');
    await waitFor(async () => (await zoom())[0] < 1, 'Ctrl+0 to fit');
    const fit = (await zoom())[0];
    for (const key of ['ctrl+plus', 'ctrl+equal', 'ctrl+KP_Add', 'ctrl+minus']) x.xdotool('key', '--clearmodifiers', key);
    await waitFor(async () => (await zoom())[0] === 1.25, 'three steps in and one out from the fit');
    // One wheel notch up over the preview, Ctrl held.
    x.xdotool('mousemove', ...(await at([600, 100])));
    x.xdotool('keydown', 'ctrl', 'click', 4, 'keyup', 'ctrl');
    await waitFor(async () => (await zoom())[0] === 1.5, 'Ctrl+wheel to zoom in');
    x.xdotool('key', '--clearmodifiers', 'ctrl+plus');
    await waitFor(async () => (await zoom())[0] === 2, '200 %');
    assert.deepEqual((await zoom()).slice(1), [ratio, width], 'the web view itself is not zoomed');
    assert.equal(await app.session.execute(() => document.getElementById('zoomReadout').textContent), '200%');

    // At 200 % a screen pixel is half a canvas pixel: 20 pixels right and 12 up move the circle by 10 and 6.
    await app.session.execute(() => { const c = document.getElementById('canvasContainer'); c.scrollLeft = 300; c.scrollTop = 200; });
    const start = await at([350, 265]);
    x.xdotool('mousemove', ...start, 'keydown', 'alt', 'mousedown', 1);
    x.xdotool('mousemove', start[0] + 20, start[1] - 12);
    await waitFor(async () => (await app.session.execute(circleSummary)).posX === -240, 'the move to arrive');
    assert.equal((await app.session.execute(circleSummary)).posY, 56);
    x.xdotool('mouseup', 1, 'keyup', 'alt');
    await idle();
    x.xdotool('key', '--clearmodifiers', 'ctrl+0');
    await waitFor(async () => Math.abs((await zoom())[0] - fit) < 1e-9, 'back to the fit');
  });
});
