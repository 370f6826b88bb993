#!/usr/bin/env node
// Plants each fault of faults.mjs alone in a fresh copy of the working tree, builds what it needs,
// runs the suite that has to notice it, and reports whether it did. Exits non-zero when a fault
// went unnoticed or a row no longer matches the code.
//   node tools/mutation/plant-faults.mjs [name filter]
import { spawnSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { FAULTS } from './faults.mjs';

const REPO = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const JOBS = String(Math.max(1, Math.min(4, Number(process.env.JOBS) || 4)));
const filter = process.argv[2] || '';

function run(cmd, args, cwd, quiet = true) {
  const env = { ...process.env };
  delete env.ZANFORA_E2E_PORT; // each copy picks a free port of its own
  const result = spawnSync(cmd, args, { cwd, env, stdio: quiet ? ['ignore', 'pipe', 'pipe'] : 'inherit', encoding: 'utf8',
    maxBuffer: 256 * 1024 * 1024 });
  return { ok: result.status === 0, output: `${result.stdout || ''}${result.stderr || ''}` };
}

// The working tree as it is (committed or not, ignored files left out), the packages shared.
function copyTree() {
  const root = mkdtempSync(join(tmpdir(), 'zanfora-fault-'));
  const listed = run('git', ['ls-files', '-co', '--exclude-standard', '-z'], REPO).output.split('\0').filter(Boolean);
  for (const file of listed) {
    mkdirSync(dirname(join(root, file)), { recursive: true });
    try { cpSync(join(REPO, file), join(root, file)); } catch { /* deleted in the working tree */ }
  }
  symlinkSync(join(REPO, 'node_modules'), join(root, 'node_modules'));
  return root;
}

function plant(root, [file, from, to]) {
  const path = join(root, file);
  const text = readFileSync(path, 'utf8');
  const count = text.split(from).length - 1;
  if (count !== 1) return `${file}: the text to change is found ${count} times`;
  writeFileSync(path, text.replace(from, to));
  return null;
}

function build(root, kind) {
  const steps = [];
  if (kind !== 'none') steps.push(['node', ['web/build.mjs']]);
  if (kind === 'host' || kind === 'host-tests') {
    steps.push(['cmake', ['-S', '.', '-B', 'build', '-DCMAKE_BUILD_TYPE=RelWithDebInfo']]);
    steps.push(['cmake', ['--build', 'build', '-j', JOBS, ...(kind === 'host-tests' ? ['--target', 'zanfora_host_tests'] : [])]]);
  }
  for (const [cmd, args] of steps) {
    const step = run(cmd, args, root);
    if (!step.ok) return `${cmd} ${args.join(' ')} failed:\n${step.output.slice(-2000)}`;
  }
  return null;
}

const results = [];
for (const fault of FAULTS.filter((f) => f.name.includes(filter))) {
  const root = copyTree();
  let verdict;
  try {
    const stale = fault.edits.map((edit) => plant(root, edit)).find(Boolean);
    const broken = stale ? null : build(root, fault.build);
    if (stale) verdict = `STALE   ${stale}`;
    else if (broken) verdict = `BROKEN  ${broken}`;
    else verdict = run(fault.suite[0], fault.suite.slice(1), root).ok ? 'MISSED  the suite passed' : 'caught';
  } finally {
    rmSync(root, { recursive: true, force: true });
  }
  results.push([fault.name, verdict]);
  console.log(`${verdict === 'caught' ? 'caught ' : verdict.slice(0, 7)} ${fault.name}${verdict === 'caught' ? '' : `\n        ${verdict.slice(8)}`}`);
}
const bad = results.filter(([, v]) => v !== 'caught');
console.log(bad.length ? `${bad.length} of ${results.length} faults not caught` : `all ${results.length} faults caught`);
process.exit(bad.length ? 1 : 0);
