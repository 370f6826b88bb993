// Builds the packaged page into one folder (default `dist`):
//   index.html            the markup with the bundled page script inlined at the end of the body
//   tailwind.css          the utility classes the markup and the script use
//   assets/css/fonts.css, assets/fonts/*.woff2
//   assets/js/three.min.js, assets/js/feather.min.js   (byte for byte from the packages)
// Usage: node web/build.mjs [--out DIR]
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';
import { writeFonts } from './fonts.mjs';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..');
const ENTRY = join(ROOT, 'web', 'src', 'main.js');
const TEMPLATE = join(ROOT, 'web', 'index.html');
export const SCRIPT_MARKER = '<!-- page-script -->';

const LIBRARIES = [
  ['three/build/three.min.js', 'three.min.js'],
  ['feather-icons/dist/feather.min.js', 'feather.min.js'],
];

function parseArgs(argv) {
  let out = 'dist';
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--out' && i + 1 < argv.length) out = argv[++i];
    else if (argv[i].startsWith('--out=')) out = argv[i].slice('--out='.length);
    else throw new Error(`unknown argument: ${argv[i]} (usage: node web/build.mjs [--out DIR])`);
  }
  return { out: resolve(ROOT, out) };
}

async function bundleScript() {
  // Until the page has a script there is nothing to bundle; the page still builds.
  if (!existsSync(ENTRY)) return '';
  const result = await esbuild.build({
    entryPoints: [ENTRY], bundle: true, format: 'iife', target: 'es2020', minify: true,
    charset: 'utf8', legalComments: 'none', write: false, logLevel: 'warning',
  });
  return result.outputFiles[0].text.trimEnd();
}

export function inlineScript(template, code) {
  const at = template.indexOf(SCRIPT_MARKER);
  if (at < 0 || template.indexOf(SCRIPT_MARKER, at + 1) >= 0) {
    throw new Error(`web/index.html must hold the marker ${SCRIPT_MARKER} exactly once`);
  }
  // esbuild escapes "</script" inside strings; anything left would end the element early.
  if (/<\/script/i.test(code)) throw new Error('the page script contains "</script"');
  return template.slice(0, at) + `<script>${code}</script>` + template.slice(at + SCRIPT_MARKER.length);
}

function writeIfChanged(path, content) {
  if (existsSync(path) && readFileSync(path).equals(Buffer.from(content))) return;
  writeFileSync(path, content);
}

function buildTailwind(out) {
  const bin = join(ROOT, 'node_modules', '.bin', 'tailwindcss');
  execFileSync(bin, ['-c', join(ROOT, 'tailwind.config.cjs'), '-i', join(ROOT, 'web', 'page.css'),
    '-o', join(out, 'tailwind.css'), '--minify'], {
    cwd: ROOT, stdio: ['ignore', 'ignore', 'pipe'], env: { ...process.env, BROWSERSLIST_IGNORE_OLD_DATA: '1' },
  });
}

function copyLibraries(out) {
  const dir = join(out, 'assets', 'js');
  mkdirSync(dir, { recursive: true });
  for (const [from, to] of LIBRARIES) copyFileSync(join(ROOT, 'node_modules', from), join(dir, to));
}

export async function build(out) {
  mkdirSync(out, { recursive: true });
  const html = inlineScript(readFileSync(TEMPLATE, 'utf8'), await bundleScript());
  writeIfChanged(join(out, 'index.html'), html);
  buildTailwind(out);
  copyLibraries(out);
  return writeFonts(out);
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  try {
    const { out } = parseArgs(process.argv.slice(2));
    const fonts = await build(out);
    const fontNote = fonts.skipped ? 'fonts up to date' : `${fonts.rules} font rules, ${fonts.files} font files`;
    console.log(`built ${out} (${fontNote})`);
  } catch (err) {
    console.error(`web build failed: ${err.stderr ? String(err.stderr).trim() : err.message}`);
    process.exit(1);
  }
}
