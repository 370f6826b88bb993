// The limit: the same scene drawn by hand with 2D paths on one canvas, nothing else.
(() => {
  const zb = (window.zb = window.zb || {});
  const { canvasPolygon } = zb.outlines;

  function shapePath(ctx, s, cx, cy) {
    const r = s.radius;
    ctx.beginPath();
    switch (s.type) {
      case 'circle': ctx.arc(cx, cy, r, 0, 2 * Math.PI); break;
      case 'rect': ctx.rect(cx - r, cy - r, 2 * r, 2 * r); break;
      case 'sector': {
        const a = ((s.angle || 0) * Math.PI) / 180;
        ctx.moveTo(cx, cy); ctx.arc(cx, cy, r, 0, -a, a > 0); ctx.closePath(); break;
      }
      case 'ring':
        ctx.arc(cx, cy, r, 0, 2 * Math.PI); ctx.moveTo(cx + r / 2, cy); ctx.arc(cx, cy, r / 2, 0, 2 * Math.PI, true); break;
      case 'triangle': case 'star': case 'line': {
        const pts = canvasPolygon(s, cx, cy);
        ctx.moveTo(pts[0][0], pts[0][1]);
        for (let i = 1; i < pts.length; i++) ctx.lineTo(pts[i][0], pts[i][1]);
        ctx.closePath(); break;
      }
      default: return false;
    }
    return true;
  }

  zb.createBare = (host) => {
    const canvas = document.createElement('canvas');
    host.appendChild(canvas);
    const ctx = canvas.getContext('2d');
    function shapesPass(scene, e, front) {
      ctx.save(); ctx.globalAlpha = 0.85;
      for (const s of scene.shapes) {
        if (!s.visible || !!s.isFront !== front) continue;
        if (shapePath(ctx, s, e.width / 2 + s.posX, e.height / 2 - s.posY)) { ctx.fillStyle = s.color; ctx.fill('evenodd'); }
      }
      ctx.restore();
    }
    function draw(scene, drag = null) {
      const e = zb.effective(scene.fields);
      canvas.width = e.width; canvas.height = e.height;
      ctx.fillStyle = scene.fields.bgColor; ctx.fillRect(0, 0, e.width, e.height);
      if (drag) zb.grid(ctx, e);
      shapesPass(scene, e, false);
      zb.texts(ctx, scene, e, drag);
      shapesPass(scene, e, true);
      if (drag && drag.type === 'shape' && drag.target) {
        const t = drag.target, r = t.radius;
        zb.guide(ctx, e.width / 2 + t.posX - r, e.height / 2 - t.posY - r, 2 * r, 2 * r, t.color);
      }
    }
    return { canvas, ctx, draw };
  };
})();
