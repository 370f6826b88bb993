// The faults the test suites must notice, one per row: the edit that plants it, what has to be
// built for it, and the suite that has to fail. Each edit names text that must be found exactly
// once, so a row whose code has moved on is reported instead of passing unnoticed.
//
// build: 'web' (the page, dist/), 'host-tests' (the core and its unit tests), 'host' (everything,
// with the page packed into the program).
const PLAYWRIGHT = ['npx', 'playwright', 'test'];
const NODE_TESTS = ['node', '--test', 'web/test/'];
const HOST_TESTS = ['build/tests/host/zanfora_host_tests'];
const PROGRAM = (file) => ['node', '--test', '--test-concurrency=1', `tests/app/${file}`];

export const FAULTS = [
  {
    name: 'Chromium started without WebGL',
    edits: [['playwright.config.js', "launchOptions: { executablePath: '/usr/bin/chromium' }",
      "launchOptions: { executablePath: '/usr/bin/chromium', args: ['--disable-webgl', '--disable-3d-apis'] }"]],
    build: 'web', suite: [...PLAYWRIGHT, 'tests/e2e/compositor.spec.js'],
  },
  {
    name: 'the 2D fallback skips every line layer',
    edits: [['web/src/render/paths2d.js', 'if (!shape.visible || Boolean(shape.isFront) !== front) continue;',
      "if (!shape.visible || Boolean(shape.isFront) !== front || shape.type === 'line') continue;"]],
    build: 'web', suite: [...PLAYWRIGHT, 'tests/e2e/compositor.spec.js', '-g', 'without WebGL'],
  },
  {
    name: 'typing in a text card no longer redraws',
    edits: [['web/src/ui/cards.js', "text.addEventListener('input', () => { layer.text = text.value; drawThumbnail(); });",
      "text.addEventListener('input', () => { layer.text = text.value; });"]],
    build: 'web', suite: [...PLAYWRIGHT, 'tests/e2e/cards.spec.js'],
  },
  {
    name: 'text drawn 8 % of its size lower',
    edits: [['web/src/render/textstyle.js', 'ctx.fillText(line.text, layout.baseX, placeLine(ctx, line));',
      'ctx.fillText(line.text, layout.baseX, placeLine(ctx, line) + 0.08 * layer.fontSize);']],
    build: 'web', suite: [...PLAYWRIGHT, 'tests/e2e/compositor.spec.js', '-g', 'passes and text'],
  },
  {
    name: "the font stylesheet serves Oswald's files under the name 'Montserrat'",
    edits: [['web/fonts.mjs', "{ family: 'Montserrat', pkg: '@fontsource-variable/montserrat'",
      "{ family: 'Montserrat', pkg: '@fontsource-variable/oswald'"]],
    build: 'web', suite: [...PLAYWRIGHT, 'tests/e2e/fonts.spec.js', 'tests/e2e/compositor.spec.js', '-g', 'face'],
  },
  {
    name: 'every undo and redo throws after doing its work',
    edits: [['web/src/ui/actions.js', '  // Written so that the position in the history survives a restart.\n  saveToLocalStorage();\n}',
      "  // Written so that the position in the history survives a restart.\n  saveToLocalStorage();\n  throw new Error('planted');\n}"]],
    build: 'web', suite: [...PLAYWRIGHT, 'tests/e2e/controls.spec.js'],
  },
  {
    name: 'the layout suite with the page script removed',
    edits: [['web/build.mjs', 'async function bundleScript() {\n', "async function bundleScript() {\n  return '';\n"]],
    build: 'web', suite: [...PLAYWRIGHT, 'tests/e2e/layout.spec.js'],
  },
  {
    name: 'a typo in a preset row other than the six spot-checked',
    edits: [['web/src/model/presets.js', "['circle', 15, '#334155', 0, 120, BACK, NONE, NONE]",
      "['circle', 16, '#334155', 0, 120, BACK, NONE, NONE]"]],
    build: 'none', suite: NODE_TESTS,
  },
  {
    name: 'large canvases shrunk to an area of 2^25 pixels',
    edits: [['web/src/model/document.js',
      '  return { width: Math.min(Math.abs(typedWidth), MAX_SIDE), height: Math.min(Math.abs(typedHeight), MAX_SIDE) };',
      '  let width = Math.min(Math.abs(typedWidth), MAX_SIDE);\n  let height = Math.min(Math.abs(typedHeight), MAX_SIDE);\n'
      + '  const f = Math.min(1, Math.sqrt(2 ** 25 / (width * height)));\n'
      + '  return { width: Math.max(1, Math.floor(width * f)), height: Math.max(1, Math.floor(height * f)) };']],
    build: 'web', suite: [...PLAYWRIGHT, 'tests/e2e/compositor.spec.js', '-g', 'large canvases'],
  },
  {
    name: 'a WebP the web view cannot encode saved as its empty answer under .webp',
    edits: [['web/src/ui/export.js', "saveEncoded(url.startsWith('data:image/png') ? url : canvas.toDataURL('image/png'), 'png');",
      "download(url, exportFileName(readFields().fileName, url.startsWith('data:image/png') ? 'png' : extension));"]],
    build: 'web', suite: [...PLAYWRIGHT, 'tests/e2e/export.spec.js'],
  },
  {
    name: 'a full storage loses edits without a word',
    edits: [['web/src/ui/persistence.js', 'showStorageFull(!saved && full);', 'showStorageFull(false);']],
    build: 'web', suite: [...PLAYWRIGHT, 'tests/e2e/saved.spec.js'],
  },
  {
    name: 'WebP encoded with red and blue swapped',
    edits: [['src/lib/core/bridge/webp.cpp', 'WebPEncodeRGBA(rgba.data()', 'WebPEncodeBGRA(rgba.data()']],
    build: 'host-tests', suite: HOST_TESTS,
  },
  {
    name: 'the navigation policy allows file:',
    edits: [['src/lib/core/platform/navigation.cpp', 'if (is_app_origin(uri) || uri.starts_with("data:")',
      'if (is_app_origin(uri) || uri.starts_with("file:") || uri.starts_with("data:")']],
    build: 'host-tests', suite: HOST_TESTS,
  },
  {
    name: 'the navigation policy allows every host of the app scheme',
    edits: [['src/lib/core/platform/navigation.cpp', 'if (is_app_origin(uri) || uri.starts_with("data:")',
      'if (uri.starts_with("zanfora://") || uri.starts_with("data:")']],
    build: 'host', suite: PROGRAM('opener.test.mjs'),
  },
  {
    name: 'the link script ignores an event that the page already handled',
    edits: [['src/lib/app.cpp', 'if (event.defaultPrevented || event.button !== 0', 'if (event.button !== 0']],
    build: 'host', suite: PROGRAM('opener.test.mjs'),
  },
];
