// Start-up of the real program, from the process start (taken by a wrapper
// just before it execs the automation build) to three marks of the page's
// navigation timing (WebKit keeps no resource timing for a custom scheme):
//   pageReceived  index.html has arrived; its first script (feather.min.js)
//                 is requested and run next
//   scriptsRun    the document is parsed: both libraries and the page script
//                 (its synchronous start-up) have run
//   fontsReady    document.fonts.ready resolved
//   node bench/startup.mjs [runs]        (ZANFORA_BUILD_DIR selects the build)
import { chmodSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { automationBinary, buildDir, startHost } from '../tests/app/lib/harness.mjs';

const runs = Number(process.argv[2] || 7);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const host = await startHost();
try {
  const stamp = join(host.home.root, 'start.txt');
  const wrapper = join(host.home.root, 'start.sh');
  writeFileSync(wrapper, `#!/bin/sh\ndate +%s%N > '${stamp}'\nexec '${automationBinary()}' "$@"\n`);
  chmodSync(wrapper, 0o755);

  const samples = [];
  for (let i = 0; i < runs; i++) {
    const app = await host.open(wrapper);
    const page = await app.session.executeAsync(async () => {
      await document.fonts.ready;
      const fonts = performance.now();
      const nav = performance.getEntriesByType('navigation')[0];
      return { origin: performance.timeOrigin, received: nav.responseEnd, parsed: nav.domInteractive, fonts };
    });
    const startMs = Number(BigInt(readFileSync(stamp, 'utf8').trim()) / 1000n) / 1000;
    const at = (rel) => page.origin + rel - startMs;
    samples.push({ pageReceived: at(page.received), scriptsRun: at(page.parsed), fontsReady: at(page.fonts) });
    await app.close();
  }
  const row = (name) => `${name.padEnd(13)} median ${median(samples.map((s) => s[name])).toFixed(0)} ms  ` +
    `(${samples.map((s) => s[name].toFixed(0)).join(', ')})`;
  console.log(`runs: ${runs} (cold first, then warm; same profile)`);
  console.log(row('pageReceived'));
  console.log(row('scriptsRun'));
  console.log(row('fontsReady'));
  for (const exe of ['zanfora', 'zanfora-automation']) {
    console.log(`${exe}: ${statSync(join(buildDir(), exe)).size} bytes`);
  }
} finally {
  await host.stop();
}
