// The peer: Konva (from npm) drawing the same scene as a retained node tree. The tree is built once
// per scene, as a Konva application would keep it; every draw is one full synchronous layer.draw().
(() => {
  const zb = (window.zb = window.zb || {});
  const { canvasPolygon } = zb.outlines;

  function shapeNode(s, cx, cy) {
    const common = { fill: s.color, opacity: 0.85, listening: false };
    const r = s.radius;
    switch (s.type) {
      case 'circle': return new Konva.Circle({ ...common, x: cx, y: cy, radius: r });
      case 'rect': return new Konva.Rect({ ...common, x: cx - r, y: cy - r, width: 2 * r, height: 2 * r });
      case 'ring': return new Konva.Ring({ ...common, x: cx, y: cy, innerRadius: r / 2, outerRadius: r });
      case 'sector': {
        const a = s.angle || 0;
        return new Konva.Wedge({ ...common, x: cx, y: cy, radius: r, angle: Math.abs(a), rotation: a > 0 ? -a : 0 });
      }
      case 'triangle': case 'star': case 'line':
        return new Konva.Line({ ...common, points: canvasPolygon(s, cx, cy).flat(), closed: true });
      default: return null;
    }
  }

  zb.createKonva = (host, scene) => {
    Konva.pixelRatio = 1;
    const e = zb.effective(scene.fields);
    const div = document.createElement('div');
    host.appendChild(div);
    const stage = new Konva.Stage({ container: div, width: e.width, height: e.height, listening: false });
    const layer = new Konva.Layer({ listening: false });
    stage.add(layer);
    layer.add(new Konva.Rect({ x: 0, y: 0, width: e.width, height: e.height, fill: scene.fields.bgColor, listening: false }));
    const addShapes = (front) => {
      for (const s of scene.shapes) {
        if (!s.visible || !!s.isFront !== front) continue;
        const node = shapeNode(s, e.width / 2 + s.posX, e.height / 2 - s.posY);
        if (node) layer.add(node);
      }
    };
    addShapes(false);
    for (const l of scene.layers) {
      if (!l.visible) continue;
      const lines = String(l.text).split('\n');
      const lh = 1.3 * l.fontSize, total = lh * lines.length;
      const bx = e.width / 2 + l.posX, by = e.height / 2 - l.posY;
      const style = `${l.isItalic ? 'italic ' : ''}${l.isBold ? 'bold' : ''}`.trim() || 'normal';
      lines.forEach((line, i) => {
        const t = new Konva.Text({
          text: line, fontFamily: l.fontFamily, fontSize: l.fontSize, fontStyle: style, fill: l.textColor,
          textDecoration: l.isUnderline ? 'underline' : '', listening: false,
        });
        t.x(bx - t.width() / 2); t.y(by - total / 2 + i * lh + lh / 2 - t.height() / 2);
        layer.add(t);
      });
    }
    addShapes(true);
    return { canvas: layer.getCanvas()._canvas, draw: () => layer.draw(), destroy: () => stage.destroy() };
  };
})();
