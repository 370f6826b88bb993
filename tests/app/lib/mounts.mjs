// Small file systems for the tests of full and read-only disks: a tmpfs mounted over a folder of a
// throwaway home. Needs root (mount); where mounting is impossible the caller skips with `reason`.
import { execFileSync } from 'node:child_process';
import { mkdirSync, openSync, writeSync, closeSync, rmSync } from 'node:fs';
import { join } from 'node:path';

// -> {unmount()} or {reason} when no file system can be mounted here.
export function mountTmpfs(dir, { size = '2m', readOnly = false } = {}) {
  mkdirSync(dir, { recursive: true });
  const options = [`size=${size}`, 'mode=0700', ...(readOnly ? ['ro'] : [])].join(',');
  try {
    execFileSync('mount', ['-t', 'tmpfs', '-o', options, 'zanfora-test', dir], { stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (error) {
    return { reason: `cannot mount a tmpfs on ${dir} (${String(error.stderr || error.message).trim()}): run as root` };
  }
  return {
    unmount: () => {
      try { execFileSync('umount', ['-l', dir]); } catch { /* already gone */ }
    },
  };
}

// Fills the file system of `dir` to the last byte with one file; -> remove() frees it again.
export function fill(dir) {
  const path = join(dir, 'filler');
  const fd = openSync(path, 'w');
  for (let chunk = 1 << 20; chunk >= 1; chunk = Math.floor(chunk / 2)) {
    const bytes = Buffer.alloc(chunk, 0x5a);
    for (;;) {
      try {
        writeSync(fd, bytes);
      } catch {
        break;
      }
    }
  }
  closeSync(fd);
  return { remove: () => rmSync(path, { force: true }) };
}
