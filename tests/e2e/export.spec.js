// Export: download names, full canvas size, opaque pixels, no grid or guide from a drag under way,
// and the host WebP encoding where the web view cannot encode WebP.
import { readFile } from 'node:fs/promises';
import { test, expect, openEditor, historyLength } from './helpers.js';
import { LIMIT_CASES, chooseLimit, noticeText } from '../cases/export-limits.mjs';

async function exportWith(page, button) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
  return download;
}

const bytesOf = async (download) => readFile(await download.path());

// Decodes an image file in the page: its size and whether every pixel is opaque.
function inspectImage(page, bytes, type) {
  return page.evaluate(async ({ base64, type }) => {
    const image = new Image();
    image.src = `data:${type};base64,${base64}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const { data } = context.getImageData(0, 0, canvas.width, canvas.height);
    let transparent = 0;
    for (let i = 3; i < data.length; i += 4) if (data[i] !== 255) transparent += 1;
    return { width: canvas.width, height: canvas.height, transparent };
  }, { base64: bytes.toString('base64'), type });
}

test('download names come from the file name made whole, or "thumbnail"', async ({ page }) => {
  await openEditor(page);
  const cases = [
    [null, '#downloadWebP', 'dorivevu-vor-izazoduva.webp'],
    [null, '#downloadPNG', 'dorivevu-vor-izazoduva.png'],
    ['', '#downloadWebP', 'thumbnail.webp'],
    ['   ', '#downloadPNG', 'thumbnail.png'],
    ['  my cover  art ', '#downloadPNG', 'my cover  art.png'],
    ['cover.png', '#downloadWebP', 'cover.png.webp'],
    ['My video: part 1/2', '#downloadPNG', 'My video- part 1-2.png'],
    ['..\\up\\"here"?', '#downloadWebP', '-up--here--.webp'],
  ];
  const before = await historyLength(page);
  for (const [typed, button, name] of cases) {
    if (typed !== null) await page.fill('#fileName', typed);
    const download = await exportWith(page, button);
    expect(download.suggestedFilename()).toBe(name);
  }
  expect(await historyLength(page)).toBe(before);
});

test('the formats are real: WebP and PNG signatures', async ({ page }) => {
  await openEditor(page);
  const webp = await bytesOf(await exportWith(page, '#downloadWebP'));
  expect(webp.subarray(0, 4).toString('latin1')).toBe('RIFF');
  expect(webp.subarray(8, 12).toString('latin1')).toBe('WEBP');
  const png = await bytesOf(await exportWith(page, '#downloadPNG'));
  expect(png.subarray(0, 8)).toEqual(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]));
});

test('a 1080 x 1920 canvas shown smaller exports at full size with every pixel opaque', async ({ page }) => {
  await openEditor(page);
  await page.selectOption('#sizePresetSelect', '1080,1920');
  const shown = await page.locator('#thumbnailCanvas').boundingBox();
  expect(shown.width).toBeLessThan(1080);
  const png = await bytesOf(await exportWith(page, '#downloadPNG'));
  expect(await inspectImage(page, png, 'image/png')).toEqual({ width: 1080, height: 1920, transparent: 0 });
});

test('an export during a drag has neither grid nor guide, ends the drag and records what it exported', async ({ page }) => {
  await openEditor(page);
  const box = await page.locator('#thumbnailCanvas').boundingBox();
  const bounds = await page.evaluate(() => window.zanfora.state.layers[1].bounds);
  await page.evaluate(() => window.zanfora.setActiveLayer('text', 2));
  const scale = box.width / 1200;
  const x = box.x + ((bounds.minX + bounds.maxX) / 2) * scale;
  const y = box.y + ((bounds.minY + bounds.maxY) / 2) * scale;
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + 13, y + 7, { steps: 3 });
  const preview = () => page.evaluate(() => document.getElementById('thumbnailCanvas').toDataURL('image/png'));
  const duringDrag = await preview();
  const before = await historyLength(page);

  // A keyboard-worked button while the mouse button is still held.
  const [download] = await Promise.all([page.waitForEvent('download'),
    page.evaluate(() => document.getElementById('downloadPNG').click())]);
  const exported = `data:image/png;base64,${(await bytesOf(download)).toString('base64')}`;
  const afterExport = await preview();
  expect(await page.evaluate(() => window.zanfora.state.isDragging)).toBe(false);
  expect(exported).not.toBe(duringDrag);
  expect(afterExport).toBe(exported);
  const position = await page.evaluate(() => [window.zanfora.state.layers[1].posX, window.zanfora.state.layers[1].posY]);
  expect(position).not.toEqual([0, 30]);

  // One snapshot of the exported position, in memory and in the saved record.
  const recorded = await page.evaluate(() => {
    const { state } = window.zanfora;
    const stored = JSON.parse(localStorage.getItem('zanforaState'));
    const at = (snapshot) => [snapshot.layers[1].posX, snapshot.layers[1].posY];
    return { length: state.historyStack.length, memory: at(state.historyStack[state.historyIndex]),
      stored: at(stored.historyStack[stored.historyIndex]), storedLength: stored.historyStack.length };
  });
  expect(recorded).toEqual({ length: before + 1, memory: position, stored: position, storedLength: before + 1 });

  // The release finds no drag: no snap, no further record.
  await page.mouse.up();
  expect(await historyLength(page)).toBe(before + 1);
  expect(await page.evaluate(() => [window.zanfora.state.layers[1].posX, window.zanfora.state.layers[1].posY])).toEqual(position);
  expect(await preview()).toBe(exported);
});

// WebKitGTK's toDataURL('image/webp') gives PNG bytes; these tests give Chromium the same fault.
const WEBKIT_LIKE = () => {
  const original = HTMLCanvasElement.prototype.toDataURL;
  HTMLCanvasElement.prototype.toDataURL = function toDataURL(type, ...rest) {
    return original.call(this, type === 'image/webp' ? 'image/png' : type, ...rest);
  };
};

test('where the web view cannot encode WebP, the host encodes the canvas pixels', async ({ page }) => {
  await page.addInitScript(WEBKIT_LIKE);
  await page.addInitScript(() => {
    window.__hostCalls = [];
    window.__HOST__ = {
      invoke: async (command, args) => {
        if (command !== 'encode_webp') throw new Error(`Command ${command} not found`);
        window.__hostCalls.push({ command, width: args.width, height: args.height, rgba: args.rgba });
        return btoa('RIFF\0\0\0\0WEBPVP8 fake');
      },
    };
  });
  await openEditor(page);
  await page.selectOption('#sizePresetSelect', '800,600');
  const download = await exportWith(page, '#downloadWebP');
  expect(download.suggestedFilename()).toBe('dorivevu-vor-izazoduva.webp');
  expect((await bytesOf(download)).toString('latin1')).toBe('RIFF\0\0\0\0WEBPVP8 fake');

  const call = await page.evaluate(() => {
    const [c] = window.__hostCalls;
    const bytes = Uint8Array.from(atob(c.rgba), (ch) => ch.charCodeAt(0));
    const canvas = document.getElementById('thumbnailCanvas');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    return { count: window.__hostCalls.length, command: c.command, width: c.width, height: c.height,
      same: bytes.length === pixels.length && bytes.every((b, i) => b === pixels[i]) };
  });
  expect(call).toEqual({ count: 1, command: 'encode_webp', width: 800, height: 600, same: true });

  // PNG never goes through the host.
  await exportWith(page, '#downloadPNG');
  expect(await page.evaluate(() => window.__hostCalls.length)).toBe(1);
});

test('without a host, or when the host fails, the web view\'s PNG is saved under a .png name', async ({ page }) => {
  await page.addInitScript(WEBKIT_LIKE);
  await openEditor(page);
  const png = Buffer.from([0x89, 0x50, 0x4e, 0x47]);
  const alone = await exportWith(page, '#downloadWebP');
  expect(alone.suggestedFilename()).toBe('dorivevu-vor-izazoduva.png');
  expect((await bytesOf(alone)).subarray(0, 4)).toEqual(png);

  await page.evaluate(() => { window.__HOST__ = { invoke: async () => { throw new Error('no encoder'); } }; });
  const download = await exportWith(page, '#downloadWebP');
  expect(download.suggestedFilename()).toBe('dorivevu-vor-izazoduva.png');
  expect((await bytesOf(download)).subarray(0, 4)).toEqual(png);
});

test('no WebP from anywhere: a whole PNG is saved, never an empty .webp', async ({ context }) => {
  const cases = [
    // [why, web view like WebKitGTK, the host's answer (null: no host), width, height]
    ['beyond 16,383 px per side, where the web view answers "data:,"', false, null, 16384, 40],
    ['a host beyond the format\'s size is not asked', true, 'never', 16384, 40],
    ['a host answering nothing', true, '', 800, 600],
  ];
  for (const [why, webkitLike, answer, width, height] of cases) {
    const page = await context.newPage();
    if (webkitLike) await page.addInitScript(WEBKIT_LIKE);
    if (answer !== null) {
      await page.addInitScript((a) => {
        window.__HOST__ = {
          invoke: async (command) => {
            if (command !== 'encode_webp') throw new Error(`Command ${command} not found`);
            window.asked = true;
            return a === 'never' ? 'UklGRg==' : a;
          },
        };
      }, answer);
    }
    await openEditor(page);
    await page.fill('#canvasWidth', String(width));
    await page.fill('#canvasHeight', String(height));
    await page.press('#canvasHeight', 'Enter');
    const download = await exportWith(page, '#downloadWebP');
    expect(download.suggestedFilename(), why).toBe('dorivevu-vor-izazoduva.png');
    expect(await inspectImage(page, await bytesOf(download), 'image/png'), why).toEqual({ width, height, transparent: 0 });
    expect(await page.evaluate(() => window.asked === true), `${why}: the host asked`).toBe(answer === '');
    await page.close();
  }
});

test('JPG: a real file of the canvas size; its notice tells its size; the size limits', async ({ page }) => {
  await openEditor(page);
  let first = null;
  let downloads = 0;
  page.on('download', () => { downloads += 1; });
  for (const [what, choice, kbOf, saved, notice] of LIMIT_CASES) {
    const kb = kbOf ? kbOf(first.length) : null;
    expect(await page.evaluate(chooseLimit, [choice, kb]), `${what}: the KB field`).toBe(choice !== 'kb');
    if (!saved) {
      const before = downloads;
      await page.click('#downloadJPG');
      await expect.poll(() => page.evaluate(noticeText), what).toMatch(notice);
      expect(downloads, what).toBe(before);
      continue;
    }
    const bytes = await bytesOf(await exportWith(page, '#downloadJPG'));
    first ??= bytes;
    expect([...bytes.subarray(0, 3)], what).toEqual([0xff, 0xd8, 0xff]);
    const [, shownKb] = (await page.evaluate(noticeText)).match(notice) ?? [];
    expect(Number(shownKb), `${what}: ${await page.evaluate(noticeText)}`).toBe(Math.round(bytes.length / 1000));
    if (kb !== null) expect(bytes.length, what).toBeLessThanOrEqual(kb * 1000);
    expect(await inspectImage(page, bytes, 'image/jpeg'), what).toEqual({ width: 1200, height: 630, transparent: 0 });
  }
});

test('every export tells its size; a PNG over the limit is not saved', async ({ page }) => {
  await openEditor(page);
  for (const [button, label] of [['#downloadWebP', 'WebP'], ['#downloadPNG', 'PNG']]) {
    const bytes = await bytesOf(await exportWith(page, button));
    expect(await page.evaluate(noticeText)).toMatch(new RegExp(`^Exported \\S+: ${label} ${Math.round(bytes.length / 1000)} KB`));
  }
  await page.evaluate(chooseLimit, ['kb', 1]);
  let downloads = 0;
  page.on('download', () => { downloads += 1; });
  await page.click('#downloadPNG');
  await expect.poll(() => page.evaluate(noticeText)).toMatch(/^Not saved: dorivevu-vor-izazoduva\.png came out at \d+ KB, over the limit of 1 KB$/);
  expect(downloads).toBe(0);
});

test('Ctrl+Shift+J exports JPG as the button does', async ({ page }) => {
  await openEditor(page);
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Control+Shift+J')]);
  expect(download.suggestedFilename()).toBe('dorivevu-vor-izazoduva.jpg');
});
