// Font-face rules and WOFF2 files for the seven families a text layer can use,
// taken from the pinned @fontsource packages.
//
// The packages' per-weight files (`NNN.css`, `wght.css`) are used because they
// are the only ones that carry a unicode-range on every rule and split the
// Japanese faces into slices; a face is then fetched per slice, never whole.
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..');
const NODE_MODULES = join(ROOT, 'node_modules');

// `css` names the package file(s) each face comes from; variable packages hold
// every weight in one file, so their rules are repeated once per weight below.
export const FAMILIES = [
  { family: 'Oswald', pkg: '@fontsource-variable/oswald', faces: [
    { style: 'normal', weight: 500, css: 'wght.css' },
    { style: 'normal', weight: 700, css: 'wght.css' }] },
  { family: 'Noto Sans JP', pkg: '@fontsource-variable/noto-sans-jp', faces: [
    { style: 'normal', weight: 300, css: 'wght.css' },
    { style: 'normal', weight: 400, css: 'wght.css' },
    { style: 'normal', weight: 700, css: 'wght.css' }] },
  { family: 'Montserrat', pkg: '@fontsource-variable/montserrat', faces: [
    { style: 'normal', weight: 400, css: 'wght.css' },
    { style: 'normal', weight: 700, css: 'wght.css' }] },
  { family: 'M PLUS 1p', pkg: '@fontsource/m-plus-1p', faces: [
    { style: 'normal', weight: 400, css: '400.css' },
    { style: 'normal', weight: 700, css: '700.css' }] },
  { family: 'Playfair Display', pkg: '@fontsource/playfair-display', faces: [
    { style: 'italic', weight: 400, css: '400-italic.css' },
    { style: 'normal', weight: 700, css: '700.css' }] },
  { family: 'Shippori Mincho', pkg: '@fontsource/shippori-mincho', faces: [
    { style: 'normal', weight: 500, css: '500.css' },
    { style: 'normal', weight: 700, css: '700.css' }] },
  { family: 'Noto Serif JP', pkg: '@fontsource-variable/noto-serif-jp', faces: [
    { style: 'normal', weight: 400, css: 'wght.css' },
    { style: 'normal', weight: 700, css: 'wght.css' }] },
];

// The program's own dialogs and menu lists are drawn by the toolkit, which needs a whole TrueType
// face (its shaper cannot read WOFF2): the regular weight of the same Noto Sans JP, which the host
// registers with the system's font configuration. Its key in the packed files is fixed; the host
// names it too.
export const HOST_FACE = {
  pkg: '@expo-google-fonts/noto-sans-jp', path: '400Regular/NotoSansJP_400Regular.ttf', file: 'NotoSansJP-Regular.ttf',
};

// Parses the @font-face blocks of one package stylesheet into
// `{comment, style, unicodeRange, woff2}` records; `woff2` is the file name
// of the block's WOFF2 source (the .woff fallbacks are never used).
export function parseFaceBlocks(css) {
  const blocks = [];
  const re = /(?:\/\*\s*([^*]*?)\s*\*\/\s*)?@font-face\s*\{([^}]*)\}/g;
  for (const [, comment = '', body] of css.matchAll(re)) {
    const prop = (name) => {
      const m = body.match(new RegExp(`(?:^|;)\\s*${name}\\s*:\\s*([^;]+);`));
      return m ? m[1].trim() : undefined;
    };
    const src = prop('src') ?? '';
    const woff2 = [...src.matchAll(/url\(\s*['"]?([^'")]+?\.woff2)['"]?\s*\)/g)].map((m) => basename(m[1]));
    const ranges = body.match(/unicode-range\s*:/g) ?? [];
    if (woff2.length !== 1 || ranges.length !== 1) {
      throw new Error(`font block "${comment}" has ${woff2.length} WOFF2 sources and ${ranges.length} unicode ranges`);
    }
    blocks.push({ comment, style: prop('font-style'), unicodeRange: prop('unicode-range'), woff2: woff2[0] });
  }
  return blocks;
}

function packageVersion(pkg, nodeModules) {
  return JSON.parse(readFileSync(join(nodeModules, pkg, 'package.json'), 'utf8')).version;
}

// The full set of rules, in family, face and package order, each
// `{family, style, weight, unicodeRange, file, source, comment}`.
export function planFonts(nodeModules = NODE_MODULES) {
  const rules = [];
  for (const { family, pkg, faces } of FAMILIES) {
    for (const face of faces) {
      const css = readFileSync(join(nodeModules, pkg, face.css), 'utf8');
      for (const block of parseFaceBlocks(css)) {
        if (block.style !== face.style) continue;
        rules.push({
          family, style: face.style, weight: face.weight, unicodeRange: block.unicodeRange,
          file: block.woff2, source: join(nodeModules, pkg, 'files', block.woff2),
          comment: block.comment.replace(/-wght-/, `-${face.weight}-`),
        });
      }
    }
  }
  return rules;
}

// Changes whenever the packages or this generator change, so a build can tell
// whether an output folder's fonts are still current.
export function fontStamp(nodeModules = NODE_MODULES) {
  const hash = createHash('sha256');
  for (const { pkg } of [...FAMILIES, HOST_FACE]) hash.update(`${pkg}@${packageVersion(pkg, nodeModules)}\n`);
  hash.update(readFileSync(fileURLToPath(import.meta.url)));
  return hash.digest('hex').slice(0, 16);
}

const stampLine = (stamp) => `/* zanfora fonts ${stamp} */\n`;

export function renderFontsCss(rules, stamp) {
  const parts = [stampLine(stamp)];
  for (const r of rules) {
    parts.push(`/* ${r.comment} */\n@font-face {\n  font-family: '${r.family}';\n  font-style: ${r.style};\n` +
      `  font-display: swap;\n  font-weight: ${r.weight};\n  src: url("../fonts/${r.file}") format("woff2");\n` +
      `  unicode-range: ${r.unicodeRange};\n}\n`);
  }
  return parts.join('\n');
}

function isCurrent(cssPath, fontsDir, stamp) {
  if (!existsSync(cssPath)) return false;
  const css = readFileSync(cssPath, 'utf8');
  if (!css.startsWith(stampLine(stamp))) return false;
  return existsSync(join(fontsDir, HOST_FACE.file)) &&
    [...css.matchAll(/url\("\.\.\/fonts\/([^"]+)"\)/g)].every((m) => existsSync(join(fontsDir, m[1])));
}

// Writes OUT/assets/css/fonts.css, OUT/assets/fonts/*.woff2 and the host's face. Returns
// `{skipped, rules, files}`; skips all work when OUT already holds this set.
export function writeFonts(outDir, { nodeModules = NODE_MODULES, force = false } = {}) {
  const cssPath = join(outDir, 'assets', 'css', 'fonts.css');
  const fontsDir = join(outDir, 'assets', 'fonts');
  const stamp = fontStamp(nodeModules);
  if (!force && isCurrent(cssPath, fontsDir, stamp)) return { skipped: true };

  const rules = planFonts(nodeModules);
  const sources = new Map();
  for (const r of rules) {
    const known = sources.get(r.file);
    if (known && known !== r.source) throw new Error(`two fonts share the file name ${r.file}`);
    sources.set(r.file, r.source);
  }
  sources.set(HOST_FACE.file, join(nodeModules, HOST_FACE.pkg, HOST_FACE.path));
  rmSync(cssPath, { force: true });
  mkdirSync(dirname(cssPath), { recursive: true });
  mkdirSync(fontsDir, { recursive: true });
  for (const name of readdirSync(fontsDir)) {
    if (!sources.has(name)) rmSync(join(fontsDir, name), { force: true });
  }
  for (const [name, source] of sources) copyFileSync(source, join(fontsDir, name));
  // Written last: a build cut short leaves no stamp, so the next one starts over.
  writeFileSync(cssPath, renderFontsCss(rules, stamp));
  return { skipped: false, rules: rules.length, files: sources.size };
}
