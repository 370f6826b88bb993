// Summed proportional set size (smaps_rollup "Pss:") of a process and all its descendants, in kB.
import { readdirSync, readFileSync } from 'node:fs';

function parents() {
  const map = new Map();
  for (const d of readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = readFileSync(`/proc/${d}/stat`, 'utf8');
      const after = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      map.set(Number(d), { ppid: Number(after[1]), name: stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')) });
    } catch { /* gone meanwhile */ }
  }
  return map;
}

export function processTree(root) {
  const map = parents();
  const out = [root];
  for (let i = 0; i < out.length; i++) for (const [pid, p] of map) if (p.ppid === out[i]) out.push(pid);
  return out.map((pid) => ({ pid, name: map.get(pid)?.name ?? '?' }));
}

export function treePss(root) {
  const procs = processTree(root).map((p) => {
    let pss = 0;
    try { pss = Number(/^Pss:\s+(\d+)/m.exec(readFileSync(`/proc/${p.pid}/smaps_rollup`, 'utf8'))[1]); } catch { /* gone */ }
    return { ...p, pssKb: pss };
  });
  return { totalKb: procs.reduce((a, p) => a + p.pssKb, 0), procs };
}
