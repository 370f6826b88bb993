// The page in headless Chromium (Debian's /usr/bin/chromium) through Playwright's library API,
// served over HTTP from a built dist folder. `run(expr)` evaluates an expression in the page.
import { chromium } from 'playwright';
import { startServer } from '../../tests/e2e/serve.mjs';
import { benchSource } from './inject.mjs';

export async function openChromium(distDir, { viewport = { width: 1280, height: 800 } } = {}) {
  const server = await startServer(distDir, 0);
  const port = server.address().port;
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
  const context = await browser.newContext({ viewport, bypassCSP: true });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  const run = (expr) => page.evaluate(expr);
  const load = async () => {
    await page.goto(`http://127.0.0.1:${port}/index.html`);
    await page.waitForFunction(() => window.zanfora && window.zanfora.state.layers.some((l) => l.bounds), null, { timeout: 30000 });
    await page.evaluate(benchSource());
  };
  await load();
  return {
    engine: 'chromium', run, page, errors, reload: load,
    close: async () => { await browser.close(); await new Promise((ok) => server.close(ok)); },
  };
}
