// The interface's Japanese texts in the program on a machine whose only fonts are DejaVu (the
// program's font configuration names nothing else, whatever the machine has): both menus'
// placeholders in the window and in their pop-up lists, both questions, and a card's text field
// holding a layer's Japanese text draw glyphs, read from the window's pixels (tests/cases/interface_glyphs.mjs).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { START_URL, useHost, waitFor } from './lib/harness.mjs';
import { x11 } from './lib/x11.mjs';
import { MISSING, PREMIUM_PRODUCT, TEXTS, enoughGlyphs, readGlyphs } from '../cases/interface_glyphs.mjs';
import { forgetSaved } from './lib/saved.mjs';

// Only DejaVu, with the generic families a system configuration gives them; its own cache, so that
// nothing of the machine's configuration or fonts is read. In the home's fontconfig folder, which
// the web process's sandbox also sees.
function dejavuOnly(home) {
  const dir = join(home.env.XDG_CONFIG_HOME, 'fontconfig');
  mkdirSync(dir, { recursive: true });
  const file = join(dir, 'fonts.conf');
  const alias = (generic, family) => `  <alias><family>${generic}</family><prefer><family>${family}</family></prefer></alias>`;
  writeFileSync(file, [
    '<?xml version="1.0"?>', '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">', '<fontconfig>',
    '  <dir>/usr/share/fonts/truetype/dejavu</dir>',
    `  <cachedir>${join(home.env.XDG_CACHE_HOME, 'fontconfig')}</cachedir>`,
    alias('sans-serif', 'DejaVu Sans'), alias('Sans', 'DejaVu Sans'), alias('serif', 'DejaVu Serif'),
    alias('monospace', 'DejaVu Sans Mono'), alias('Monospace', 'DejaVu Sans Mono'),
    '</fontconfig>', '',
  ].join('\n'));
  return { FONTCONFIG_FILE: file };
}

const askReset = (session) => session.execute(() => {
  setTimeout(() => document.getElementById('resetBtn').click(), 0);
});
const askPreset = (session, value) => session.execute((v) => {
  setTimeout(() => {
    const menu = document.getElementById('presetSelect');
    menu.value = v;
    menu.dispatchEvent(new Event('change'));
  }, 0);
}, value);
const askMissing = (session) => session.execute((text) => { setTimeout(() => window.confirm(text), 0); }, MISSING);

// The page has laid out and drawn what it was just given, with the fonts that needs.
const settle = (session) => session.executeAsync(async () => {
  void document.body.offsetHeight;
  await document.fonts.ready;
  await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
  return true;
});

// Where an element's text is drawn, in window pixels, less its right inset (a menu's arrow, a
// field's resize handle): [x0, y0, x1, y1].
const textBox = (session, selector, rightInset = 0) => session.execute((s, inset) => {
  const e = document.querySelector(s);
  e.scrollIntoView({ block: 'nearest' });
  const r = e.getBoundingClientRect();
  const cs = getComputedStyle(e);
  const n = (name) => parseFloat(cs[name]);
  return [Math.ceil(r.left + n('borderLeftWidth') + n('paddingLeft') - 1), Math.ceil(r.top + n('borderTopWidth') + 1),
    Math.floor(r.right - n('borderRightWidth') - n('paddingRight') - inset), Math.floor(r.bottom - n('borderBottomWidth') - 1)];
}, selector, rightInset);

describe('Japanese interface texts with only DejaVu fonts', () => {
  const host = useHost(before, after, { env: dejavuOnly });
  let app;
  let x;
  let mainWindow;
  before(async () => {
    app = await host.open();
    await app.session.executeAsync(() => window.zanfora.started);
    x = x11(host.display);
    mainWindow = await x.window('^Zanfora$');
  });
  after(async () => { await app?.close(); });

  // What the places read in one test that did not hold: every place is read even after one fails.
  let failures;
  const beforeEachTest = () => { failures = []; };
  const noFailures = () => assert.deepEqual(failures, []);

  // Reads `box` of window `id` until `holds` is true of the reading; leaves a picture when it never is.
  async function expectReading(what, id, box, holds) {
    let last;
    let image;
    const ok = await waitFor(() => {
      image = x.pixels(id);
      const b = typeof box === 'function' ? box(image) : box;
      last = readGlyphs(image, b);
      return holds(last);
    }, what, 8000, 200).catch(() => false);
    if (!ok) {
      const picture = `/tmp/zanfora-interface-fonts-${what.replace(/\W+/g, '-')}.png`;
      writeFileSync(picture, image.png());
      failures.push(`${what}: ${JSON.stringify(last)} (see ${picture})`);
    }
  }
  const glyphsOf = (text) => (r) => r.glyphs >= enoughGlyphs(text);
  const noGlyphs = (r) => r.glyphs === 0;

  const windowsNow = () => new Set(execFileSync('xwininfo', ['-root', '-children'],
    { encoding: 'utf8', env: { ...process.env, DISPLAY: host.display } }).match(/0x[0-9a-f]+/g));

  // Opens a menu with a real click and reads its list's first entry (the placeholder).
  async function readPopup(what, selector, holds) {
    const box = await app.session.execute((s) => {
      const r = document.querySelector(s).getBoundingClientRect();
      return [r.left, r.top, r.width, r.height];
    }, selector);
    const origin = x.geometry(mainWindow);
    const before = windowsNow();
    x.click(origin.x + box[0] + 40, origin.y + box[1] + box[3] / 2);
    const popup = await waitFor(() => [...windowsNow()].find((id) => !before.has(id)), `the list of ${what}`);
    // The first line of text of the list: inside its edge and the focus's dotted frame.
    const firstEntry = (image) => {
      const [x0, x1] = [6, image.width - 6];
      const textRow = (y) => {
        const bg = image.rgb(1, 1);
        let n = 0;
        for (let col = x0; col < x1; col++) n += Math.max(...image.rgb(col, y).map((c, i) => Math.abs(c - bg[i]))) > 40;
        return n > 0 && n < 0.8 * (x1 - x0);  // a row inked across is a rule, not text
      };
      let top = 1;
      for (;;) {
        while (top < image.height && !textRow(top)) top++;
        let bottom = top;
        while (bottom < image.height && textRow(bottom)) bottom++;
        if (bottom - top >= 5 || bottom >= image.height) return [x0, top - 1, x1, bottom + 1];
        top = bottom;
      }
    };
    try {
      await expectReading(what, popup, firstEntry, holds);
    } finally {
      x.key('Escape');
      await x.windowGone(popup);
    }
  }

  const MENUS = [
    ['the design presets menu', '#presetSelect', TEXTS.presetPlaceholder],
    ['the size presets menu', '#sizePresetSelect', TEXTS.sizePlaceholder],
  ];

  test('both menus show their placeholder as glyphs, in the window and in the pop-up list', async () => {
    beforeEachTest();
    for (const [what, selector, text] of MENUS) {
      const option = `${selector} option[value=""]`;
      assert.equal(await app.session.execute((s) => document.querySelector(s).textContent, option), text);
      await settle(app.session);
      const box = await textBox(app.session, selector, 0);
      await expectReading(`${what}'s placeholder`, mainWindow, box, glyphsOf(text));
      await readPopup(`${what}'s list`, selector, glyphsOf(text));

      // The same places with characters that no font has count no glyph.
      await app.session.execute((s, t) => { document.querySelector(s).textContent = t; }, option, MISSING);
      await settle(app.session);
      await expectReading(`${what}'s placeholder, missing characters`, mainWindow, box, noGlyphs);
      await readPopup(`${what}'s list, missing characters`, selector, noGlyphs);
      await app.session.execute((s, t) => { document.querySelector(s).textContent = t; }, option, text);
    }
    noFailures();
  });

  // Waits for the question dialog and reads its text: the part above the rule over the buttons.
  async function readQuestion(what, holds) {
    const dialog = await x.window('^Zanfora Desktop$', what);
    const aboveButtons = (image) => {
      const bg = image.rgb(1, 1);
      let rule = 1;
      for (; rule < image.height; rule++) {
        let differing = 0;
        for (let col = 0; col < image.width; col++) {
          if (Math.max(...image.rgb(col, rule).map((c, i) => Math.abs(c - bg[i]))) > 8) differing++;
        }
        if (differing >= 0.9 * image.width) break;
      }
      return [4, 2, image.width - 4, rule - 1];
    };
    try {
      await expectReading(what, dialog, aboveButtons, holds);
    } finally {
      x.xdotool('windowfocus', '--sync', dialog);
      x.key('Escape');
      await x.windowGone(dialog);
    }
  }

  test('both questions show their text as glyphs', async () => {
    beforeEachTest();
    await askReset(app.session);
    assert.equal(await waitFor(() => app.session.alertText().catch(() => null), 'the reset question'), TEXTS.resetQuestion);
    await readQuestion('the reset question', glyphsOf(TEXTS.resetQuestion));
    await askPreset(app.session, '0');
    assert.equal(await waitFor(() => app.session.alertText().catch(() => null), 'the preset question'), TEXTS.presetQuestion);
    await readQuestion('the preset question', glyphsOf(TEXTS.presetQuestion));
    await askMissing(app.session);
    await readQuestion('a question of missing characters', noGlyphs);
    noFailures();
  });

  test('a card\'s text field shows the layer\'s Japanese text as glyphs', async () => {
    beforeEachTest();
    await forgetSaved(app.session);
    await app.session.navigate(START_URL);
    await app.session.executeAsync(() => window.zanfora.started);
    await askPreset(app.session, PREMIUM_PRODUCT);
    const dialog = await x.window('^Zanfora Desktop$', 'the preset question');
    x.xdotool('windowfocus', '--sync', dialog);
    x.key('Return');
    await x.windowGone(dialog);
    // Marks the field that holds the text, so that one selector finds it again.
    await waitFor(() => app.session.execute((text) => {
      const f = [...document.querySelectorAll('#layerList .layer-text-input')].find((e) => e.value === text);
      if (f) f.id = 'probedField';
      return Boolean(f);
    }, TEXTS.layerText), 'the preset\'s layers');
    await settle(app.session);
    const box = await textBox(app.session, '#probedField', 12);
    await expectReading('the card\'s text field', mainWindow, box, glyphsOf(TEXTS.layerText));
    await app.session.execute((t) => { document.getElementById('probedField').value = t; }, MISSING);
    await settle(app.session);
    await expectReading('the card\'s text field, missing characters', mainWindow, box, noGlyphs);
    noFailures();
  });
});
