// Where one editor draw spends its time: each stage of the composition timed on its own, through the
// scene objects the page exposes. Stages that queue GPU work end with a 1-pixel read, so the work is
// counted where it is caused.
(() => {
  const zb = (window.zb = window.zb || {});
  const med = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
  const time = (fn, n) => { fn(); const t = []; for (let i = 0; i < n; i++) { const a = performance.now(); fn(); t.push(performance.now() - a); } return med(t); };

  zb.profile = (scene, n) => {
    const z = window.zanfora;
    zb.applyToEditor(scene);
    z.drawThumbnail();
    const r = z.tRenderer, gl = r.getContext(), glCanvas = r.domElement;
    const preview = document.getElementById('thumbnailCanvas');
    const ctx = preview.getContext('2d');
    const w = preview.width, h = preview.height;
    const px = new Uint8Array(4), all = new Uint8Array(w * h * 4);
    const sync = () => gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
    const show = (front) => { for (const m of z.tScene.children) m.visible = m.userData.isFront === front; };
    const out = {
      fullDraw: time(() => z.drawThumbnail(), n),
      build: time(() => { z.buildThreeScene(); }, n),
    };
    z.drawThumbnail(); // releases what the lone rebuilds retired
    show(false);
    out.renderBack = time(() => { r.clear(); r.render(z.tScene, z.tCamera); sync(); }, n);
    out.copyDrawImage = time(() => { ctx.drawImage(glCanvas, 0, 0); ctx.getImageData(0, 0, 1, 1); }, n);
    out.readPixelsAll = time(() => gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, all), n);
    const tmp = document.createElement('canvas'); tmp.width = w; tmp.height = h;
    const tctx = tmp.getContext('2d'), img = tctx.createImageData(w, h);
    out.putImageData = time(() => tctx.putImageData(img, 0, 0), n);
    out.copy2d = time(() => { ctx.drawImage(tmp, 0, 0); ctx.getImageData(0, 0, 1, 1); }, n);
    out.resizePreview = time(() => { preview.width = w; preview.height = h; ctx.getImageData(0, 0, 1, 1); }, n);
    out.text = time(() => zb.texts(ctx, scene, zb.effective(scene.fields), null), n);
    // The pass as the editor copies it, against readPixels into an intermediate 2D canvas (rows
    // flipped, alpha un-premultiplied) drawn with the same blending.
    const bg = () => { ctx.fillStyle = scene.fields.bgColor; ctx.fillRect(0, 0, w, h); };
    const viaRead = () => {
      gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, all);
      const d = img.data, row = w * 4;
      for (let y = 0; y < h; y++) d.set(all.subarray((h - 1 - y) * row, (h - y) * row), y * row);
      for (let i = 0; i < d.length; i += 4) {
        const a = d[i + 3];
        if (a !== 0 && a !== 255) { d[i] = Math.min(255, Math.round((d[i] * 255) / a)); d[i + 1] = Math.min(255, Math.round((d[i + 1] * 255) / a)); d[i + 2] = Math.min(255, Math.round((d[i + 2] * 255) / a)); }
      }
      tctx.putImageData(img, 0, 0);
      ctx.drawImage(tmp, 0, 0);
    };
    const render = () => { r.clear(); r.render(z.tScene, z.tCamera); };
    out.renderCopy = time(() => { render(); ctx.drawImage(glCanvas, 0, 0); ctx.getImageData(0, 0, 1, 1); }, n);
    out.renderReadCopy = time(() => { render(); viaRead(); ctx.getImageData(0, 0, 1, 1); }, n);
    bg(); render(); ctx.drawImage(glCanvas, 0, 0);
    const a1 = ctx.getImageData(0, 0, w, h).data;
    bg(); render(); viaRead();
    const a2 = ctx.getImageData(0, 0, w, h).data;
    let max = 0;
    for (let i = 0; i < a1.length; i++) max = Math.max(max, Math.abs(a1[i] - a2[i]));
    out.readPathMaxDiff = max;
    // A pass clipped to the box of its own meshes: cleared, rendered and copied only there. Outside
    // that box a cleared pass is fully transparent, so the copy changes nothing there anyway.
    const box = new THREE.Box3();
    const rectOf = (front) => {
      let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
      for (const m of z.tScene.children) {
        if (m.userData.isFront !== front) continue;
        m.updateMatrixWorld();
        if (!m.geometry.boundingBox) m.geometry.computeBoundingBox();
        box.copy(m.geometry.boundingBox).applyMatrix4(m.matrixWorld);
        x0 = Math.min(x0, box.min.x); x1 = Math.max(x1, box.max.x); y0 = Math.min(y0, box.min.y); y1 = Math.max(y1, box.max.y);
      }
      const l = Math.max(0, Math.floor(w / 2 + x0) - 2), rr = Math.min(w, Math.ceil(w / 2 + x1) + 2);
      const t = Math.max(0, Math.floor(h / 2 - y1) - 2), b = Math.min(h, Math.ceil(h / 2 - y0) + 2);
      return { x: l, y: t, w: rr - l, h: b - t };
    };
    const fullPass = (front) => { show(front); render(); ctx.drawImage(glCanvas, 0, 0); };
    const clippedPass = (front) => {
      show(front);
      const q = rectOf(front);
      if (q.w <= 0 || q.h <= 0) return;
      r.setScissorTest(true); r.setScissor(q.x, h - q.y - q.h, q.w, q.h);
      render();
      r.setScissorTest(false);
      ctx.drawImage(glCanvas, q.x, q.y, q.w, q.h, q.x, q.y, q.w, q.h);
    };
    const pixelsOf = (fn) => { bg(); fn(false); zb.texts(ctx, scene, zb.effective(scene.fields), null); fn(true); return ctx.getImageData(0, 0, w, h).data; };
    out.twoPassesFull = time(() => { fullPass(false); fullPass(true); ctx.getImageData(0, 0, 1, 1); }, n);
    out.twoPassesClipped = time(() => { clippedPass(false); clippedPass(true); ctx.getImageData(0, 0, 1, 1); }, n);
    const c1 = pixelsOf(fullPass), c2 = pixelsOf(clippedPass);
    let cmax = 0;
    for (let i = 0; i < c1.length; i++) cmax = Math.max(cmax, Math.abs(c1[i] - c2[i]));
    out.clippedMaxDiff = cmax;
    out.meshes = z.tScene.children.length;
    z.drawThumbnail();
    return out;
  };
})();
