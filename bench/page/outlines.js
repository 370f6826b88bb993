// Outline points of each graphic kind relative to its anchor, scene units, y up.
// Shared by the bench's own three.js reference, its bare 2D drawing and its Konva scene.
(() => {
  const zb = (window.zb = window.zb || {});
  const thickOf = (s) => (s.thick ? s.thick : 5);
  const polygons = {
    triangle(r) {
      const h = r * Math.sqrt(3);
      return [[0, h / 2], [-r, -h / 2], [r, -h / 2]];
    },
    star(r) {
      const pts = [];
      for (let j = 0; j < 10; j++) {
        const d = j % 2 === 0 ? r : 0.4 * r;
        const a = (j * Math.PI) / 5 - Math.PI / 2;
        pts.push([d * Math.cos(a), d * Math.sin(a)]);
      }
      return pts;
    },
    line(r, s) {
      const t = thickOf(s);
      return [[0, -t / 2], [2 * r, -t / 2], [2 * r, t / 2], [0, t / 2]];
    },
  };
  // Canvas-pixel (y-down) point list of a polygon kind, the line's rotation applied.
  function canvasPolygon(s, cx, cy) {
    const pts = polygons[s.type](s.radius, s);
    const a = s.type === 'line' && s.angle ? (s.angle * Math.PI) / 180 : 0;
    const c = Math.cos(a), n = Math.sin(a);
    return pts.map(([x, y]) => [cx + x * c - y * n, cy - (x * n + y * c)]);
  }
  zb.outlines = { polygons, thickOf, canvasPolygon };
})();
