import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readProjectRecord } from '../src/model/record.js';
import { hitShape } from '../src/model/drag.js';
import {
  addImageLayer, fittedWidth, coverWidth, imagesNamed, imageBox,
} from '../src/model/images.js';
import { sniffFormat, checkImageBytes, hashOf } from '../src/model/imagefile.js';
import { passRuns } from '../src/render/imageruns.js';
import { projectArchive, readProjectArchive, isArchive } from '../src/model/projectarchive.js';
import { webcrypto } from 'node:crypto';
import { zipSync } from 'fflate';
import {
  alphaPng, headerBombPng, manyFramesGif, bmpBytes, svgText, billionLaughs,
} from '../../tests/cases/images.mjs';

const HASH = 'ab'.repeat(32);
const IMAGE = { id: 3, type: 'image', image: HASH, naturalWidth: 400, naturalHeight: 200, width: 300, opacity: 80, flipX: true, posX: 5, posY: -7, visible: true, isFront: true };
const readImage = (change) => readProjectRecord({ shapes: [{ ...IMAGE, ...change }] }).doc.shapes[0];

test('an image layer record is read as written, the seven kinds as before', () => {
  assert.deepEqual(readImage({}), IMAGE);
  const circle = { id: 1, type: 'circle', radius: 150, color: '#10b981', posX: -250, posY: 50, visible: true, isFront: false };
  assert.deepEqual(readProjectRecord({ shapes: [circle] }).doc.shapes[0], circle);
  // Unknown kinds still read as a circle, as they always were.
  assert.equal(readProjectRecord({ shapes: [{ ...circle, type: 'picture' }] }).doc.shapes[0].type, 'circle');
});

test('bad hashes, sizes, widths and opacities of an image layer are read safely', () => {
  const cases = [
    // change -> fields expected
    [{ image: HASH.toUpperCase() }, { image: HASH }],
    [{ image: 'abc' }, { image: '' }],
    [{ image: 42 }, { image: '' }],
    [{ image: { toString: 1 } }, { image: '' }],
    [{ naturalWidth: 0 }, { naturalWidth: 200, naturalHeight: 200 }],
    [{ naturalHeight: 1e9 }, { naturalWidth: 200, naturalHeight: 200 }],
    [{ naturalWidth: '640px' }, { naturalWidth: 640, naturalHeight: 200 }],
    [{ width: -3 }, { width: 200 }],
    [{ width: 1e15 }, { width: 200 }],
    [{ width: 'wide' }, { width: 200 }],
    [{ opacity: 250 }, { opacity: 100 }],
    [{ opacity: -4 }, { opacity: 0 }],
    [{ opacity: 'x' }, { opacity: 100 }],
    [{ flipX: 'yes' }, { flipX: true }],
    [{ posX: 'nope' }, { posX: 0 }],
  ];
  for (const [change, expected] of cases) {
    const read = readImage(change);
    for (const [key, value] of Object.entries(expected)) assert.deepEqual(read[key], value, `${JSON.stringify(change)}: ${key}`);
    assert.ok(read.width >= 1 && Number.isFinite(read.width * read.naturalHeight / read.naturalWidth), JSON.stringify(change));
  }
});

test('an image is hit by its drawn box, edges included, not by the kinds\' disc', () => {
  const layer = { ...IMAGE, posX: 0, posY: 0, width: 400, naturalWidth: 400, naturalHeight: 100 };
  const cases = [[600, 315, true], [400, 265, true], [800, 365, true], [399, 315, false], [600, 264, false], [780, 300, true], [600, 380, false]];
  for (const [x, y, hit] of cases) assert.equal(hitShape([layer], x, y, 1200, 630) === layer, hit, `${x},${y}`);
  assert.equal(hitShape([{ ...layer, visible: false }], 600, 315, 1200, 630), null);
  assert.deepEqual(imageBox(layer, 1200, 630), { x: 400, y: 265, w: 400, h: 100 });
});

test('a new picture is scaled down (never up) to fit, centred and selected; COVER covers', () => {
  assert.equal(fittedWidth(100, 50, 1200, 630), 100);
  assert.equal(fittedWidth(6000, 4000, 1200, 630), 945);
  assert.equal(fittedWidth(3000, 10, 1200, 630), 1200);
  assert.equal(fittedWidth(1, 100000, 1200, 630), 1);
  const doc = { shapes: [{ id: 4, type: 'circle' }], activeLayerType: 'text', activeLayerId: 1 };
  const id = addImageLayer(doc, { image: HASH, naturalWidth: 4000, naturalHeight: 3000 }, 1200, 630);
  assert.equal(id, 5);
  assert.deepEqual(doc.shapes[1], { id: 5, type: 'image', image: HASH, naturalWidth: 4000, naturalHeight: 3000, width: 840, opacity: 100, flipX: false, posX: 0, posY: 0, visible: true, isFront: false });
  assert.deepEqual([doc.activeLayerType, doc.activeLayerId], ['shape', 5]);
  assert.equal(coverWidth({ naturalWidth: 4000, naturalHeight: 3000 }, 1200, 630), 1200);
  assert.equal(coverWidth({ naturalWidth: 1000, naturalHeight: 2000 }, 1200, 630), 1200);
  assert.equal(coverWidth({ naturalWidth: 2000, naturalHeight: 500 }, 1200, 630), 2520);
});

test('the store keeps what the document or any snapshot names', () => {
  const other = 'cd'.repeat(32);
  const named = imagesNamed({ shapes: [IMAGE, { type: 'image', image: '' }] },
    [{ shapes: [{ type: 'image', image: other }] }, null, { shapes: 'x' }, { shapes: [{ type: 'circle', image: 'ef'.repeat(32) }] }]);
  assert.deepEqual([...named].sort(), [HASH, other]);
});

test('the content decides the format; bad and big input is refused before decoding', () => {
  const png = alphaPng(8, 4);
  assert.equal(sniffFormat(png), 'png');
  assert.equal(sniffFormat(manyFramesGif(3)), 'gif');
  assert.equal(sniffFormat(bmpBytes(2, 2, [1, 2, 3])), 'bmp');
  assert.equal(sniffFormat(Buffer.from(`\uFEFF  <?xml version="1.0"?>${svgText('')}`)), 'svg');
  assert.equal(sniffFormat(Buffer.from('<html><svg></svg></html>')), null);
  assert.equal(sniffFormat(Buffer.from('RIFF\0\0\0\0WAVEfmt ')), null);
  assert.deepEqual(checkImageBytes(png), { format: 'png', mime: 'image/png', width: 8, height: 4 });
  assert.deepEqual(checkImageBytes(manyFramesGif(5000)), { format: 'gif', mime: 'image/gif', width: 1, height: 1 });
  assert.deepEqual(checkImageBytes(Buffer.from(svgText('', 'viewBox="0 0 100000 50000"'))), { format: 'svg', mime: 'image/svg+xml', width: 4096, height: 2048 });
  const refused = [
    [Buffer.alloc(0), /empty/],
    [Buffer.from('hello'), /not an image/],
    [headerBombPng(), /100000 x 100000 pixels \(10000 megapixels\); the editor takes at most 50 megapixels/],
    [png.subarray(0, 20), /header cannot be read/],
    [Buffer.from([0xff, 0xd8, 0xff, 0xe0, 0, 16]), /header cannot be read/],
    [Buffer.from(billionLaughs()), /entities/],
    [{ length: 100e6 + 1 }, /larger than 100 MB/],
  ];
  for (const [bytes, reason] of refused) assert.match(checkImageBytes(bytes).reason, reason);
});

test('SHA-256 names a picture by its bytes', async () => {
  assert.equal(await hashOf(new TextEncoder().encode('abc'), (a, d) => webcrypto.subtle.digest(a, d)),
    'ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad');
});

test('a pass holding pictures is cut into runs in list order', () => {
  const s = (id, type, isFront = false, visible = true) => ({ id, type, isFront, visible });
  const shapes = [s(1, 'circle'), s(2, 'star'), s(3, 'image'), s(4, 'rect', true), s(5, 'ring'), s(6, 'image', false, false), s(7, 'line'), s(8, 'image', true)];
  const shape = (runs) => runs.map((run) => (run.image ? `img${run.image.id}` : [...run.indices].join('+')));
  assert.deepEqual(shape(passRuns(shapes, false)), ['0+1', 'img3', '4+6']);
  assert.deepEqual(shape(passRuns(shapes, true)), ['3', 'img8']);
});

test('project archives carry the record and the pictures unchanged; damaged ones give a reason', () => {
  const png = alphaPng(40, 40);
  const archive = projectArchive('{"layers":[]}', [{ hash: HASH, bytes: png }]);
  assert.ok(isArchive(archive));
  assert.ok(archive.length < png.length + 400);
  const read = readProjectArchive(archive);
  assert.equal(read.text, '{"layers":[]}');
  assert.deepEqual(read.images.map(({ hash, bytes }) => [hash, Buffer.from(bytes).equals(png)]), [[HASH, true]]);
  assert.match(readProjectArchive(archive.subarray(0, 30)).reason, /damaged archive/);
  assert.match(readProjectArchive(zipSync({ 'a.txt': new Uint8Array(3) })).reason, /holds no project/);
  // Entries under other names are never read.
  const odd = readProjectArchive(zipSync({ 'project.json': new TextEncoder().encode('{}'), 'images/../x': new Uint8Array(3), 'images/zz': new Uint8Array(3) }));
  assert.deepEqual(odd.images, []);
});
