import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync, unlinkSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { HOST_FACE, parseFaceBlocks, writeFonts } from '../fonts.mjs';

// family -> [faces "style weight", rules, distinct files]. Variable families share
// one file per subset across weights. M PLUS 1p counts its hebrew subset (2 rules).
const EXPECTED = {
  'Oswald': [['normal 500', 'normal 700'], 10, 5],
  'Noto Sans JP': [['normal 300', 'normal 400', 'normal 700'], 372, 124],
  'Montserrat': [['normal 400', 'normal 700'], 10, 5],
  'M PLUS 1p': [['normal 400', 'normal 700'], 252, 252],
  'Playfair Display': [['italic 400', 'normal 700'], 8, 8],
  'Shippori Mincho': [['normal 500', 'normal 700'], 244, 244],
  'Noto Serif JP': [['normal 400', 'normal 700'], 248, 124],
};

let out;
let css;
let rules;

function parseRules(text) {
  return [...text.matchAll(/@font-face\s*\{([^}]*)\}/g)].map(([, body]) => {
    const all = (name) => [...body.matchAll(new RegExp(`${name}\\s*:\\s*([^;]+);`, 'g'))].map((m) => m[1].trim());
    return {
      family: all('font-family'), style: all('font-style'), weight: all('font-weight'),
      display: all('font-display'), src: all('src'), range: all('unicode-range'),
    };
  });
}

before(() => {
  out = mkdtempSync(join(tmpdir(), 'zanfora-fonts-'));
  const result = writeFonts(out);
  assert.equal(result.skipped, false);
  css = readFileSync(join(out, 'assets/css/fonts.css'), 'utf8');
  rules = parseRules(css);
});

after(() => rmSync(out, { recursive: true, force: true }));

test('every rule has one exact family, face, swap, one WOFF2 source and one range', () => {
  assert.ok(rules.length > 0);
  for (const r of rules) {
    assert.equal(r.family.length, 1);
    assert.match(r.family[0], /^'[^']+'$/);
    assert.doesNotMatch(r.family[0], /Variable/);
    assert.equal(r.style.length, 1);
    assert.match(r.weight.join(), /^\d00$/, 'one weight per rule, never a range');
    assert.deepEqual(r.display, ['swap']);
    assert.equal(r.src.length, 1);
    assert.match(r.src[0], /^url\("\.\.\/fonts\/[a-z0-9-]+\.woff2"\) format\("woff2"\)$/);
    assert.equal(r.range.length, 1);
  }
  assert.doesNotMatch(css, /\.woff["')]/);
  assert.doesNotMatch(css, /woff2-variations/);
});

test('exactly the seven families with their faces, rule and file counts', () => {
  const seen = {};
  for (const r of rules) {
    const family = r.family[0].slice(1, -1);
    const entry = (seen[family] ??= { faces: new Set(), rules: 0, files: new Set() });
    entry.faces.add(`${r.style[0]} ${r.weight[0]}`);
    entry.rules += 1;
    entry.files.add(r.src[0]);
  }
  assert.deepEqual(Object.keys(seen).sort(), Object.keys(EXPECTED).sort());
  for (const [family, [faces, ruleCount, fileCount]] of Object.entries(EXPECTED)) {
    assert.deepEqual([...seen[family].faces].sort(), faces, family);
    assert.equal(seen[family].rules, ruleCount, `${family} rules`);
    assert.equal(seen[family].files.size, fileCount, `${family} files`);
  }
});

test('every named file exists as a WOFF2 font', () => {
  const names = new Set(rules.map((r) => r.src[0].match(/fonts\/([^"]+)"/)[1]));
  for (const name of names) {
    const bytes = readFileSync(join(out, 'assets/fonts', name));
    assert.equal(bytes.subarray(0, 4).toString('latin1'), 'wOF2', name);
  }
});

test('the host\'s face is a whole TrueType font, beside the page\'s faces', () => {
  const bytes = readFileSync(join(out, 'assets/fonts', HOST_FACE.file));
  assert.deepEqual([...bytes.subarray(0, 4)], [0, 1, 0, 0]);
  assert.doesNotMatch(css, new RegExp(HOST_FACE.file.replace('.', '\\.')));
});

test('a second run skips work; a missing file makes it regenerate', () => {
  assert.equal(writeFonts(out).skipped, true);
  unlinkSync(join(out, 'assets/fonts', HOST_FACE.file));
  assert.equal(writeFonts(out).skipped, false);
  assert.ok(existsSync(join(out, 'assets/fonts', HOST_FACE.file)));
  const victim = join(out, 'assets/fonts/oswald-latin-wght-normal.woff2');
  unlinkSync(victim);
  assert.equal(writeFonts(out).skipped, false);
  assert.ok(existsSync(victim));
});

test('package blocks with no or two WOFF2 sources are refused', () => {
  const block = (src) => `@font-face { font-family: 'X'; font-style: normal; src: ${src}; unicode-range: U+0-FF; }`;
  assert.throws(() => parseFaceBlocks(block("url(./a.woff) format('woff')")), /0 WOFF2 sources/);
  assert.throws(() => parseFaceBlocks(block("url(./a.woff2) format('woff2'), url(./b.woff2)")), /2 WOFF2 sources/);
  assert.equal(parseFaceBlocks(block("url(./files/a.woff2) format('woff2'), url(./a.woff) format('woff')"))[0].woff2, 'a.woff2');
});
