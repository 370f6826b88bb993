// The straightforward composition, written only for measuring and for pixel comparison: every draw
// releases the previous meshes' geometries and materials first, builds new ones, renders the
// back pass, copies it, draws the text, renders the front pass and copies it. Same three.js.
(() => {
  const zb = (window.zb = window.zb || {});
  const { polygons } = zb.outlines;

  function readWhole(text, fallback) {
    const m = /^\s*([+-]?\d+)/.exec(String(text ?? ''));
    const n = m ? parseInt(m[1], 10) : 0;
    return n === 0 || Number.isNaN(n) ? fallback : n;
  }
  zb.effective = (f) => {
    const width = readWhole(f.canvasWidth, 1200), height = readWhole(f.canvasHeight, 630);
    const divX = Math.max(1, readWhole(f.gridDivX, 12)), divY = Math.max(1, readWhole(f.gridDivY, 12));
    return { width, height, divX, divY, stepX: width / divX, stepY: height / divY };
  };

  function geometryOf(s) {
    const r = s.radius;
    switch (s.type) {
      case 'circle': return new THREE.CircleGeometry(r, 64);
      case 'rect': return new THREE.PlaneGeometry(2 * r, 2 * r);
      case 'sector': return new THREE.CircleGeometry(r, 64, 0, ((s.angle || 0) * Math.PI) / 180);
      case 'ring': return new THREE.RingGeometry(0.5 * r, r, 64);
      case 'triangle': case 'star': case 'line': {
        const pts = polygons[s.type](r, s);
        const shape = new THREE.Shape();
        shape.moveTo(pts[0][0], pts[0][1]);
        for (let i = 1; i < pts.length; i++) shape.lineTo(pts[i][0], pts[i][1]);
        shape.lineTo(pts[0][0], pts[0][1]);
        return new THREE.ShapeGeometry(shape);
      }
      default: return null;
    }
  }

  function guide(ctx, x, y, w, h, color) {
    ctx.save();
    ctx.strokeStyle = color; ctx.lineWidth = 1; ctx.globalAlpha = 0.6;
    ctx.strokeRect(x, y, w, h);
    for (const [px, py] of [[x, y], [x + w, y], [x, y + h], [x + w, y + h]]) {
      ctx.beginPath(); ctx.moveTo(px - 4, py); ctx.lineTo(px + 4, py); ctx.stroke();
      ctx.beginPath(); ctx.moveTo(px, py - 4); ctx.lineTo(px, py + 4); ctx.stroke();
    }
    ctx.restore();
  }
  zb.guide = guide;

  function grid(ctx, e) {
    ctx.save();
    ctx.strokeStyle = 'rgba(148, 163, 184, 0.25)'; ctx.lineWidth = 1; ctx.setLineDash([2, 3]);
    for (let i = 1; i < e.divX; i++) {
      ctx.beginPath(); ctx.moveTo(i * e.stepX, 0); ctx.lineTo(i * e.stepX, e.height); ctx.stroke();
    }
    for (let j = 1; j < e.divY; j++) {
      ctx.beginPath(); ctx.moveTo(0, j * e.stepY); ctx.lineTo(e.width, j * e.stepY); ctx.stroke();
    }
    ctx.restore();
  }
  zb.grid = grid;

  // Text layers exactly as the editor lays them out; `drag` is {active, type, target} or null.
  function texts(ctx, scene, e, drag) {
    for (const l of scene.layers) {
      if (!l.visible) continue;
      ctx.save();
      ctx.font = `${l.isItalic ? 'italic ' : ''}${l.isBold ? 'bold ' : ''}${l.fontSize}px ${l.fontFamily}`;
      ctx.fillStyle = l.textColor; ctx.textAlign = 'center';
      // The letters' height is the editor's own rule (its alphabetic-baseline offset from the font's
      // metrics, or the engine's 'middle' where it has none), taken from the editor, not copied.
      const shift = window.zanfora.middleToBaseline(l.fontFamily, l.fontSize);
      ctx.textBaseline = shift === null ? 'middle' : 'alphabetic';
      const lines = String(l.text).split('\n');
      const lh = 1.3 * l.fontSize, total = lh * lines.length;
      const bx = e.width / 2 + l.posX, by = e.height / 2 - l.posY;
      let maxW = 0;
      lines.forEach((line, i) => {
        const y = by - total / 2 + i * lh + lh / 2;
        ctx.fillText(line, bx, shift === null ? y : y + shift);
        const w = ctx.measureText(line).width;
        if (w > maxW) maxW = w;
        if (l.isUnderline) {
          ctx.beginPath(); ctx.strokeStyle = l.textColor; ctx.lineWidth = Math.max(1.5, 0.04 * l.fontSize);
          ctx.moveTo(bx - w / 2, y + 0.4 * l.fontSize); ctx.lineTo(bx + w / 2, y + 0.4 * l.fontSize); ctx.stroke();
        }
      });
      if (drag && drag.type === 'text' && drag.target === l) {
        guide(ctx, bx - maxW / 2 - 10, by - total / 2 - 5, maxW + 20, total + 10, l.textColor);
      }
      ctx.restore();
    }
  }
  zb.texts = texts;

  zb.createStraight = (host) => {
    const canvas = document.createElement('canvas');
    const glCanvas = document.createElement('canvas');
    host.appendChild(canvas);
    const ctx = canvas.getContext('2d');
    const renderer = new THREE.WebGLRenderer({ canvas: glCanvas, antialias: true, alpha: true, preserveDrawingBuffer: true });
    const scene3 = new THREE.Scene();
    const camera = new THREE.OrthographicCamera(-600, 600, 315, -315, 1, 100);
    camera.position.set(0, 0, 50);

    function build(scene) {
      for (const m of [...scene3.children]) {
        scene3.remove(m); m.geometry.dispose(); m.material.dispose();
      }
      scene.shapes.forEach((s, index) => {
        if (!s.visible) return;
        const g = geometryOf(s);
        if (!g) return;
        const mat = new THREE.MeshBasicMaterial({ color: s.color, side: THREE.DoubleSide, transparent: true, opacity: 0.85 });
        const mesh = new THREE.Mesh(g, mat);
        mesh.position.set(s.posX, s.posY, (s.isFront ? 10 : 0) + index * 0.01);
        if (s.type === 'line' && s.angle) mesh.rotation.z = (s.angle * Math.PI) / 180;
        mesh.userData.front = !!s.isFront;
        mesh.userData.index = index;
        scene3.add(mesh);
      });
    }
    // One pass in list order: the meshes between two pictures rendered and copied together, each
    // picture drawn where it stands.
    function pass(front, scene, e) {
      let run = [];
      const flush = () => {
        if (run.length === 0) return;
        for (const m of scene3.children) m.visible = m.userData.front === front && run.includes(m.userData.index);
        renderer.clear(); renderer.render(scene3, camera);
        ctx.drawImage(glCanvas, 0, 0);
        run = [];
      };
      scene.shapes.forEach((s, index) => {
        if (!s.visible || !!s.isFront !== front) return;
        if (s.type === 'image') {
          flush();
          picture(s, e);
        } else {
          run.push(index);
        }
      });
      flush();
    }
    // A picture at its drawn box (width given, height by the natural aspect), centred on its anchor.
    function picture(s, e) {
      const w = s.width, h = (s.width * s.naturalHeight) / s.naturalWidth;
      const x = e.width / 2 + s.posX - w / 2, y = e.height / 2 - s.posY - h / 2;
      ctx.save();
      ctx.globalAlpha = s.opacity / 100;
      ctx.imageSmoothingEnabled = true; ctx.imageSmoothingQuality = 'high';
      if (s.flipX) { ctx.translate(x + w, y); ctx.scale(-1, 1); ctx.drawImage(zb.pictures.get(s.image), 0, 0, w, h); }
      else ctx.drawImage(zb.pictures.get(s.image), x, y, w, h);
      ctx.restore();
    }
    // drag: {type: 'text'|'shape', target: layer record} while dragging, else null.
    function draw(scene, drag = null) {
      const e = zb.effective(scene.fields);
      canvas.width = e.width; canvas.height = e.height;
      ctx.fillStyle = scene.fields.bgColor; ctx.fillRect(0, 0, e.width, e.height);
      if (drag) grid(ctx, e);
      build(scene);
      camera.left = -e.width / 2; camera.right = e.width / 2; camera.top = e.height / 2; camera.bottom = -e.height / 2;
      camera.updateProjectionMatrix();
      renderer.setSize(e.width, e.height);
      pass(false, scene, e);
      texts(ctx, scene, e, drag);
      pass(true, scene, e);
      if (drag && drag.type === 'shape' && drag.target) {
        const t = drag.target, r = t.radius;
        if (t.type === 'image') {
          const w = t.width, h = (t.width * t.naturalHeight) / t.naturalWidth;
          guide(ctx, e.width / 2 + t.posX - w / 2, e.height / 2 - t.posY - h / 2, w, h, '#3b82f6');
        } else {
          guide(ctx, e.width / 2 + t.posX - r, e.height / 2 - t.posY - r, 2 * r, 2 * r, t.color);
        }
      }
    }
    return { canvas, ctx, draw };
  };
})();
