// Stacking order, centring and card drag reordering in the program, with real X input (xdotool):
// the case table shared with the Chromium tests as X key presses and clicks, a card dragged by its
// head and the drag's undo and redo, the order after a restart of the program and in a project file
// written by Ctrl+S, and layers centred as measured on the preview's pixels.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

import { START_URL, useHost, waitFor } from './lib/harness.mjs';
import { x11 } from './lib/x11.mjs';
import { ARRANGE_CASES, CENTRED_SHAPES, aloneOnBlack, arrangeSummary, inkBox, setFront } from '../cases/arrange.mjs';
import { forgetSaved } from './lib/saved.mjs';

const X_KEYS = { Control: 'ctrl', Shift: 'shift', Alt: 'alt', ']': 'bracketright', '[': 'bracketleft',
  ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down' };
const xChord = (chord) => chord.split('+').map((part) => X_KEYS[part] ?? part).join('+');

// Counts the key releases (modifiers aside) and clicks the page has handled, so that a test can wait
// until an X event has been seen, also one that changes nothing.
function countInput() {
  window.inputSeen = { keys: 0, clicks: 0 };
  window.addEventListener('keyup', (e) => {
    if (!['Control', 'Shift', 'Alt', 'Meta'].includes(e.key)) window.inputSeen.keys += 1;
  }, true);
  window.addEventListener('click', () => { window.inputSeen.clicks += 1; }, true);
}

async function freshProject(session) {
  await forgetSaved(session);
  await session.navigate(START_URL);
  await session.executeAsync(() => window.zanfora.started);
  await session.execute(countInput);
}

const centreOf = (session, selector) => session.execute((s) => {
  const r = document.querySelector(s).getBoundingClientRect();
  return [r.left + r.width / 2, r.top + r.height / 2];
}, selector);

describe('arranging layers in the program', () => {
  const host = useHost(before, after);
  let app;
  let x;
  let mainWindow;
  let origin;
  const screen = ([cx, cy]) => [Math.round(origin.x + cx), Math.round(origin.y + cy)];
  const seen = (kind) => app.session.execute((k) => window.inputSeen[k], kind);

  async function open() {
    app = await host.open();
    await app.session.executeAsync(() => window.zanfora.started);
    mainWindow = await x.window('^Zanfora$');
    origin = x.geometry(mainWindow);
  }

  async function key(chord) {
    const before = await seen('keys');
    x.xdotool('windowfocus', '--sync', mainWindow);
    x.xdotool('key', '--clearmodifiers', xChord(chord));
    await waitFor(async () => (await seen('keys')) > before, `the page to see ${chord}`);
  }

  async function click(selector) {
    const before = await seen('clicks');
    x.click(...screen(await centreOf(app.session, selector)));
    await waitFor(async () => (await seen('clicks')) > before, `the click on ${selector}`);
    await app.session.execute(() => document.activeElement?.blur());
  }

  before(async () => {
    x = x11(host.display);
    await open();
    assert.equal(await app.session.execute(() => window.devicePixelRatio), 1);
  });
  after(async () => { await app?.close(); });

  test('the arrange table, by X keys and clicks', async () => {
    for (const c of ARRANGE_CASES) {
      await freshProject(app.session);
      if (c.front) await app.session.execute(setFront, c.front);
      await app.session.execute((kind, id) => window.zanfora.setActiveLayer(kind, id), ...c.select);
      await app.session.execute(() => document.activeElement?.blur());
      for (const step of c.steps) {
        if (typeof step === 'string') await key(step);
        else if (step.click) await click(`#${step.click}`);
        else if (step.select) await app.session.execute((kind, id) => window.zanfora.setActiveLayer(kind, id), ...step.select);
        else if (step.add) await app.session.execute((kind) => window.zanfora.addShapeLayerAction(kind), step.add);
      }
      assert.deepEqual(await app.session.execute(arrangeSummary), c.expect, c.name);
    }
  });

  test('a card dragged by its head reorders; undo, redo, a restart and a project file keep up', async () => {
    await freshProject(app.session);
    const ids = () => app.session.execute(() => window.zanfora.state.layers.map((layer) => layer.id));
    const points = await app.session.execute(() => {
      const [first, second] = document.getElementById('layerList').children;
      const head = second.querySelector('.card-head').getBoundingClientRect();
      const target = first.getBoundingClientRect();
      const view = document.getElementById('layerList').getBoundingClientRect();
      return { from: [head.left + head.width * 0.6, head.top + head.height / 2],
        to: [head.left + head.width * 0.6, target.top + target.height / 2 - 10], top: view.top };
    });
    assert.ok(points.to[1] > points.top + 16, 'the drop point in sight');
    x.drag(screen(points.from), screen(points.to), 20);
    await waitFor(async () => JSON.stringify(await ids()) === '[2,1]', 'the dragged card to move up');
    assert.deepEqual(await app.session.execute(arrangeSummary),
      { layers: [2, 1], shapes: [1, 2], selected: ['text', 2, 0, 30], history: 2, index: 1 });
    assert.deepEqual(await app.session.execute(() => [...document.querySelectorAll('#layerList .layer-text-input')].map((t) => t.value)),
      ['THREE.JS GRAPHICS / 2D CANVAS TEXT', 'INTEGRATED ENGINE']);

    await key('Control+z');
    assert.deepEqual(await ids(), [1, 2]);
    await key('Control+Shift+z');
    assert.deepEqual(await ids(), [2, 1]);

    await app.close();
    await open();
    assert.deepEqual(await ids(), [2, 1], 'after a restart');
    await app.session.execute(countInput);
    await app.session.execute(() => document.activeElement?.blur());
    await key('Control+s');
    const file = join(host.home.downloads, 'dorivevu-vor-izazoduva.zanfora');
    await waitFor(() => existsSync(file) && readFileSync(file, 'utf8').endsWith('}'), 'the project file');
    assert.deepEqual(JSON.parse(readFileSync(file, 'utf8')).layers.map((layer) => layer.id), [2, 1]);
  });

  test('the centre buttons put a graphic layer\'s drawn box on the canvas centre', async () => {
    for (const [name, shape] of CENTRED_SHAPES) {
      await freshProject(app.session);
      await app.session.execute(aloneOnBlack, shape);
      await click('#alignCentreX');
      await click('#alignCentreY');
      const box = await app.session.execute(inkBox);
      assert.ok(Math.abs((box.minX + box.maxX) / 2 - box.width / 2) <= 1, `${name}: ${JSON.stringify(box)}`);
      assert.ok(Math.abs((box.minY + box.maxY) / 2 - box.height / 2) <= 1, `${name}: ${JSON.stringify(box)}`);
    }
  });
});
