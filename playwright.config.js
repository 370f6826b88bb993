// Browser tests of the built page in Debian's Chromium (never a downloaded browser).
// Each run chooses its page folder and port: ZANFORA_DIST (default "dist") and
// ZANFORA_E2E_PORT (default: a port free when the run starts), so several builds can be
// tested side by side.
import { execFileSync } from 'node:child_process';
import { defineConfig } from '@playwright/test';

// The runner reads this file first and its workers read it again with the runner's
// environment: the port is chosen once, in the runner, and the workers inherit it.
function freePort() {
  const script = "const s = require('net').createServer().listen(0, '127.0.0.1', () => " +
    '{ console.log(s.address().port); s.close(); });';
  return Number(execFileSync(process.execPath, ['-e', script], { encoding: 'utf8' }).trim());
}
if (!process.env.ZANFORA_E2E_PORT) process.env.ZANFORA_E2E_PORT = String(freePort());
const port = Number(process.env.ZANFORA_E2E_PORT);

export default defineConfig({
  testDir: 'tests/e2e',
  workers: 2,
  retries: 0,
  reporter: 'list',
  // Playwright empties its output folder at the start of a run: one per port keeps
  // side-by-side runs from deleting each other's traces.
  outputDir: `test-results/port-${port}`,
  use: {
    baseURL: `http://127.0.0.1:${port}/`,
    headless: true,
    // Not the machine's language, time zone or screen: the same page on every machine.
    locale: 'en-US',
    timezoneId: 'UTC',
    viewport: { width: 1280, height: 720 },
    launchOptions: { executablePath: '/usr/bin/chromium' },
  },
  webServer: {
    command: 'node tests/e2e/serve.mjs',
    url: `http://127.0.0.1:${port}/index.html`,
    // Another folder may already be served on this port; never test against it by mistake.
    reuseExistingServer: false,
    env: { ...process.env, ZANFORA_E2E_PORT: String(port) },
    stdout: 'ignore',
    stderr: 'pipe',
  },
});
