// One plain-text table of a benchmark record, with each ratio beside its target.
const f = (x, d = 2) => (x === undefined || Number.isNaN(x) ? '-' : x >= 100 ? x.toFixed(0) : x.toFixed(d));
const check = (value, op, target) => (Number.isNaN(value) ? '' : (op === '<=' ? value <= target : value >= target) ? 'ok' : 'MISSED');

function table(rows) {
  const widths = rows[0].map((_, i) => Math.max(...rows.map((r) => String(r[i] ?? '').length)));
  return rows.map((r) => r.map((c, i) => String(c ?? '').padEnd(widths[i])).join('  ').trimEnd()).join('\n');
}

export function report(r) {
  const rows = [['measure', 'editor', 'comparator', 'ratio', 'target', '']];
  for (const engine of ['chromium', 'webkitgtk']) {
    const e = r[engine];
    if (!e) continue;
    for (const [scene, c] of Object.entries(e.composition || {})) {
      const x = c.editor.median / c.straight.median;
      const big = scene.startsWith('story');
      rows.push([`${engine} draw ${scene}: median / p95 ms`, `${f(c.editor.median)} / ${f(c.editor.p95)}`,
        `straight ${f(c.straight.median)} / ${f(c.straight.p95)}`, f(x), big ? 'report' : '<= 0.30', big ? '' : check(x, '<=', 0.3)]);
      rows.push([`${engine} draw ${scene}: loop mean ms`, f(c.editor.loopMs), `limit ${f(c.bare.loopMs)}`, f(c.editor.loopMs / c.bare.loopMs), 'report', '']);
      rows.push(['', '', `konva ${f(c.konva.loopMs)}`, f(c.editor.loopMs / c.konva.loopMs), 'report', '']);
      if (c.floor) {
        // The editor against the same modules with the meshes kept: what the per-draw rebuild costs.
        const target = big ? 1.08 : 1.05;
        const fx = c.editor.loopMs / c.floor.loopMs;
        rows.push([`${engine} draw ${scene}: editor / floor, loop mean ms`, f(c.editor.loopMs), `floor ${f(c.floor.loopMs)} (median ${f(c.editor.median)} / ${f(c.floor.median)})`,
          f(fx), `<= ${target.toFixed(2)}`, check(fx, '<=', target)]);
        if (c.rebuilt) {
          // The floor plus the rebuild alone: what the rebuild costs, apart from the rest of the editor.
          rows.push(['', '', `floor + rebuild ${f(c.rebuilt.loopMs)}`, f(c.rebuilt.loopMs / c.floor.loopMs), 'report', '']);
        }
      }
    }
    const d = e.drag;
    const dx = d ? d.editor.p95 / d.straight.median : NaN;
    if (d) rows.push([`${engine} drag move (c): p50 / p95 ms`, `${f(d.editor.median)} / ${f(d.editor.p95)}`, `straight ${f(d.straight.median)}`, f(dx), 'p95 <= 0.30', check(dx, '<=', 0.3)]);
    for (const g of e.growth?.rows || []) {
      const big = g.layers >= 1000;
      rows.push([`${engine} NEW at ${g.layers} text layers (${g.snapshots} snapshots kept): handler / laid out, median ms`,
        `${f(g.handler.median)} / ${f(g.laidOut.median)}`, '', '', big ? '<= 200' : 'report', big ? check(g.laidOut.median, '<=', 200) : '']);
    }
    if (e.growth?.pss) {
      const p = e.growth.pss;
      rows.push([`${engine} PSS MB at ${e.growth.rows.at(-1).layers} text layers: 2 s after / peak`, `${f(p.afterKb / 1024)} / ${f(p.peakKb / 1024)}`, '', '', '<= 600', check(p.afterKb / 1024, '<=', 600)]);
    }
    for (const c of e.commit || []) {
      const x = c.saveHistory.median / c.bare.median;
      const trimmed = c.kept <= c.snapshots ? ` (quota: kept ${c.kept})` : '';
      rows.push([`${engine} saveHistory ${c.snapshots} snapshots (${(c.chars / 1e6).toFixed(2)} M chars)${trimmed}`,
        f(c.saveHistory.median), `stringify+setItem ${f(c.bare.median)}`, f(x), '<= 1.20', check(x, '<=', 1.2)]);
      if (c.saveHistoryCold) {
        rows.push(['', `first write of a stored history ${f(c.saveHistoryCold.median)}`, '', f(c.saveHistoryCold.median / c.bare.median), 'report', '']);
      }
    }
  }
  if (r.start) {
    const x = r.start.app.median / r.start.bare.median;
    rows.push([`start to first composition, median ms (${r.start.app.n} runs${r.start.app.late ? `, ${r.start.app.late} late marks` : ''})`,
      f(r.start.app.median), `bare window ${f(r.start.bare.median)}`, f(x), '<= 1.30', check(x, '<=', 1.3)]);
  }
  if (r.serving) {
    for (const [file, s] of Object.entries(r.serving)) {
      if (!s.serve) continue;
      const x = s.serve.mbPerS / s['brotli-d'].mbPerS;
      rows.push([`serve ${file}: MB/s (${f(s.serve.msPerOp, 3)} ms)`, f(s.serve.mbPerS), `brotli -d ${f(s['brotli-d'].mbPerS)}, memcpy ${f(s.memcpy.mbPerS)}`, f(x), '>= 0.80', check(x, '>=', 0.8)]);
    }
    const page = r.serving['/index.html'];
    if (page) rows.push(['serve /index.html: ms per request', f(page.serve.msPerOp, 3), '', '', '< 1 ms', check(page.serve.msPerOp, '<=', 1)]);
  }
  if (r.footprint) {
    const m = r.footprint;
    rows.push(['executable size MB (fonts included)', f(m.executable.app / 1e6), `bare window ${f(m.executable.bare / 1e6, 3)}`, '', 'report', '']);
    const growth = m.app.afterDragKb / (m.app.withDriverKb ?? m.app.afterFirstKb) - 1;
    rows.push(['PSS MB: 2 s after first composition', f(m.app.afterFirstKb / 1024), `bare window ${f(m.bare.afterFirstKb / 1024)}`, f(m.app.afterFirstKb / m.bare.afterFirstKb), '<= 1.15', check(m.app.afterFirstKb / m.bare.afterFirstKb, '<=', 1.15)]);
    if (m.app.withDriverKb) rows.push(['PSS MB: with the drag driver in the page', f(m.app.withDriverKb / 1024), '', '', 'report', '']);
    rows.push(['PSS MB: after the drag moves', f(m.app.afterDragKb / 1024), 'growth', `${f(growth * 100, 1)} %`, '<= 5 %', check(growth, '<=', 0.05)]);
  }
  return `${r.smoke ? 'SMOKE RUN (few iterations, figures not meaningful)\n' : ''}${table(rows)}\ncommand: ${r.command}  (commit ${r.commit}, load ${r.machine.load})`;
}
