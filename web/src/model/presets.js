// The 24 design presets as data. Each row is one layer, in list order; ids are the row positions
// counted from 1. Every preset is 1200 x 630 with equal grid divisions in x and y.
// "{year}" in a text stands for the year at the moment the catalogue is built.

const OSWALD = "'Oswald', sans-serif";
const MONTSERRAT = "'Montserrat', sans-serif";
const NOTO_SANS_JP = "'Noto Sans JP', sans-serif";
const PLAYFAIR = "'Playfair Display', serif";
const SHIPPORI = "'Shippori Mincho', serif";

const BOLD = 'bold';
const ITALIC = 'italic';
const PLAIN = 'plain';

const FRONT = true;
const BACK = false;
// Only sectors (angle) and lines (angle, thick) carry these fields; the others lack them entirely.
const NONE = null;

const CANVAS_WIDTH = 1200;
const CANVAS_HEIGHT = 630;

// texts:  [text, font, size, colour, style, x, y]
// shapes: [type, radius, colour, x, y, front, angle, thick]
const CATALOGUE = [
  { name: 'Modern Corporate', bgColor: '#ffffff', grid: 12,
    texts: [
      ['NEXT GEN', OSWALD, 80, '#1e293b', BOLD, -150, -40],
      ['CORPORATE SOLUTIONS', MONTSERRAT, 35, '#3b82f6', BOLD, 30, 30],
      ['Strategy & Innovation {year}', NOTO_SANS_JP, 20, '#64748b', PLAIN, -30, 90],
    ],
    shapes: [
      ['rect', 800, '#f8fafc', 0, 0, BACK, NONE, NONE],
      ['line', 400, '#e2e8f0', -200, -100, BACK, -15, 2],
      ['circle', 250, '#dbeafe', 400, -200, BACK, NONE, NONE],
    ] },
  { name: 'Chic Minimalist', bgColor: '#ffffff', grid: 4,
    texts: [
      ['Simplicity.', PLAYFAIR, 90, '#0f172a', ITALIC, 0, -20],
      ['The ultimate sophistication', MONTSERRAT, 24, '#94a3b8', PLAIN, 0, 60],
    ],
    shapes: [
      ['rect', 800, '#f1f5f9', 0, 0, BACK, NONE, NONE],
      ['circle', 15, '#334155', 0, 120, BACK, NONE, NONE],
    ] },
  { name: 'Tech Startup', bgColor: '#020617', grid: 16,
    texts: [
      ['DATA DRIVEN', OSWALD, 85, '#ffffff', BOLD, -100, -50],
      ['GROWTH', OSWALD, 85, '#14b8a6', BOLD, 150, 30],
    ],
    shapes: [
      ['rect', 800, '#0f172a', 0, 0, BACK, NONE, NONE],
      ['rect', 150, '#1e293b', -200, -50, BACK, NONE, NONE],
      ['line', 600, '#0f766e', 0, 150, FRONT, -10, 4],
    ] },
  { name: 'Executive Seminar', bgColor: '#000000', grid: 8,
    texts: [
      ['EXECUTIVE', PLAYFAIR, 50, '#cbd5e1', PLAIN, 0, -80],
      ['LEADERSHIP SUMMIT', MONTSERRAT, 45, '#ffffff', BOLD, 0, -20],
      ['{year}.11.15 | TOKYO, JAPAN', NOTO_SANS_JP, 22, '#94a3b8', PLAIN, 0, 60],
    ],
    shapes: [
      ['rect', 800, '#0f172a', 0, 0, BACK, NONE, NONE],
      ['line', 150, '#475569', -75, 20, FRONT, 0, 1],
    ] },
  { name: 'Elegant Architecture', bgColor: '#f8fafc', grid: 12,
    texts: [
      ['STRUCTURE', MONTSERRAT, 75, '#334155', PLAIN, -100, -20],
      ['DESIGN', PLAYFAIR, 75, '#94a3b8', ITALIC, 150, 50],
    ],
    shapes: [
      ['rect', 800, '#e2e8f0', 0, 0, BACK, NONE, NONE],
      ['rect', 250, '#cbd5e1', -250, 100, BACK, NONE, NONE],
      ['line', 500, '#ffffff', 0, -150, FRONT, 90, 5],
    ] },
  { name: 'Financial Review', bgColor: '#0f172a', grid: 16,
    texts: [
      ['ANNUAL REPORT', OSWALD, 70, '#ffffff', BOLD, -200, -40],
      ['FY {year}', MONTSERRAT, 35, '#64748b', PLAIN, -200, 20],
    ],
    shapes: [
      ['rect', 800, '#1e293b', 0, 0, BACK, NONE, NONE],
      ['sector', 300, '#0ea5e9', 350, 50, BACK, 135, NONE],
      ['sector', 290, '#334155', 360, 60, BACK, 60, NONE],
    ] },
  { name: 'Dark Analytics', bgColor: '#050505', grid: 24,
    texts: [
      ['MARKET INSIGHTS', MONTSERRAT, 60, '#e2e8f0', BOLD, 0, -30],
      ['Deep Dive Analysis into Q4 Trends', NOTO_SANS_JP, 24, '#818cf8', PLAIN, 0, 40],
    ],
    shapes: [
      ['rect', 800, '#000000', 0, 0, BACK, NONE, NONE],
      ['circle', 400, '#1e1b4b', -300, -200, BACK, NONE, NONE],
      ['line', 1000, '#4338ca', -500, 100, FRONT, 15, 2],
    ] },
  { name: 'Brand Identity', bgColor: '#f8fafc', grid: 6,
    texts: [
      ['brand.', PLAYFAIR, 80, '#0f172a', BOLD, -50, 0],
      ['EST. {year}', MONTSERRAT, 18, '#64748b', PLAIN, 150, 30],
    ],
    shapes: [
      ['rect', 800, '#ffffff', 0, 0, BACK, NONE, NONE],
      ['rect', 200, '#f1f5f9', -150, -50, BACK, NONE, NONE],
    ] },
  { name: 'Monotone Typography', bgColor: '#ffffff', grid: 10,
    texts: [
      ['AESTHETIC', OSWALD, 120, '#1e293b', BOLD, 0, -10],
      ['TYPOGRAPHY', OSWALD, 120, '#f8fafc', BOLD, 0, 90],
    ],
    shapes: [
      ['rect', 1200, '#e2e8f0', 0, -160, BACK, NONE, NONE],
      ['rect', 1200, '#475569', 0, 160, BACK, NONE, NONE],
    ] },
  { name: 'Premium Product', bgColor: '#000000', grid: 12,
    texts: [
      ['Premium Collection', SHIPPORI, 55, '#f8fafc', PLAIN, 0, -20],
      ['洗練された大人のためのデザイン', SHIPPORI, 20, '#94a3b8', PLAIN, 0, 40],
    ],
    shapes: [
      ['rect', 800, '#020617', 0, 0, BACK, NONE, NONE],
      ['ring', 300, '#334155', 0, 0, BACK, NONE, NONE],
    ] },
  { name: 'Clean Workspace', bgColor: '#f1f5f9', grid: 12,
    texts: [
      ['WORKSPACE', MONTSERRAT, 80, '#1e293b', BOLD, 0, -10],
      ['Optimize your productivity', MONTSERRAT, 20, '#64748b', PLAIN, 0, 50],
    ],
    shapes: [
      ['rect', 800, '#ffffff', 0, 0, BACK, NONE, NONE],
      ['circle', 400, '#f8fafc', -400, 200, BACK, NONE, NONE],
    ] },
  { name: 'Luxury Real Estate', bgColor: '#0a0a0a', grid: 16,
    texts: [
      ['THE RESIDENCE', PLAYFAIR, 70, '#facc15', PLAIN, 0, -30],
      ['LUXURY APARTMENTS', MONTSERRAT, 24, '#fef08a', PLAIN, 0, 40],
    ],
    shapes: [
      ['rect', 1000, '#171717', 0, 0, BACK, NONE, NONE],
      ['line', 800, '#ca8a04', -400, 100, FRONT, 0, 2],
    ] },
  { name: 'Data Science', bgColor: '#020617', grid: 20,
    texts: [
      ['DATA PIPELINE', OSWALD, 75, '#38bdf8', BOLD, -150, -30],
      ['Machine Learning & AI', NOTO_SANS_JP, 25, '#cbd5e1', PLAIN, -150, 30],
    ],
    shapes: [
      ['rect', 800, '#0f172a', 0, 0, BACK, NONE, NONE],
      ['circle', 3, '#38bdf8', 200, -50, FRONT, NONE, NONE],
      ['circle', 3, '#38bdf8', 300, -80, FRONT, NONE, NONE],
      ['circle', 3, '#38bdf8', 400, -30, FRONT, NONE, NONE],
      ['line', 150, '#0284c7', 200, -65, FRONT, -15, 1],
      ['line', 150, '#0284c7', 300, -55, FRONT, 25, 1],
    ] },
  { name: 'Legal Consulting', bgColor: '#ffffff', grid: 8,
    texts: [
      ['LEGAL ADVISORY', PLAYFAIR, 60, '#1e293b', BOLD, 0, -20],
      ['Professional Consulting Services', MONTSERRAT, 20, '#475569', PLAIN, 0, 40],
    ],
    shapes: [
      ['rect', 800, '#f8fafc', 0, 0, BACK, NONE, NONE],
      ['rect', 1000, '#f1f5f9', -500, 200, BACK, NONE, NONE],
    ] },
  { name: 'Creative Agency', bgColor: '#ffffff', grid: 12,
    texts: [
      ['CREATIVE', OSWALD, 100, '#000000', BOLD, -150, -30],
      ['STUDIO', OSWALD, 100, '#ef4444', BOLD, 150, 30],
    ],
    shapes: [
      ['rect', 800, '#f8fafc', 0, 0, BACK, NONE, NONE],
      ['circle', 150, '#fee2e2', 200, -100, BACK, NONE, NONE],
    ] },
  { name: 'Healthcare Innovation', bgColor: '#ffffff', grid: 10,
    texts: [
      ['HEALTHCARE', MONTSERRAT, 65, '#0f766e', BOLD, 0, -30],
      ['Future of Medicine', NOTO_SANS_JP, 24, '#14b8a6', PLAIN, 0, 30],
    ],
    shapes: [
      ['rect', 800, '#f0fdfa', 0, 0, BACK, NONE, NONE],
      ['rect', 400, '#ccfbf1', -300, 200, BACK, NONE, NONE],
    ] },
  { name: 'Sustainable Energy', bgColor: '#ffffff', grid: 14,
    texts: [
      ['GREEN ENERGY', OSWALD, 75, '#166534', BOLD, -100, -20],
      ['Sustainability Report {year}', MONTSERRAT, 22, '#22c55e', PLAIN, 100, 40],
    ],
    shapes: [
      ['rect', 800, '#f0fdf4', 0, 0, BACK, NONE, NONE],
      ['sector', 250, '#dcfce7', -250, 150, BACK, 90, NONE],
    ] },
  { name: 'Global Logistics', bgColor: '#ffffff', grid: 12,
    texts: [
      ['GLOBAL NETWORK', MONTSERRAT, 60, '#1e3a8a', BOLD, 0, -20],
      ['Connecting the world.', NOTO_SANS_JP, 20, '#60a5fa', PLAIN, 0, 40],
    ],
    shapes: [
      ['rect', 800, '#eff6ff', 0, 0, BACK, NONE, NONE],
      ['circle', 300, '#dbeafe', 400, -100, BACK, NONE, NONE],
    ] },
  { name: 'Wealth Management', bgColor: '#ffffff', grid: 8,
    texts: [
      ['WEALTH', PLAYFAIR, 85, '#0f172a', PLAIN, -150, -20],
      ['MANAGEMENT', PLAYFAIR, 85, '#cbd5e1', PLAIN, 150, 50],
    ],
    shapes: [
      ['rect', 800, '#f8fafc', 0, 0, BACK, NONE, NONE],
      ['line', 500, '#94a3b8', -250, 15, FRONT, 0, 2],
    ] },
  { name: 'Cyber Security', bgColor: '#000000', grid: 16,
    texts: [
      ['SECURE PROTOCOL', OSWALD, 70, '#3b82f6', BOLD, 0, -30],
      ['Zero Trust Architecture', NOTO_SANS_JP, 24, '#60a5fa', PLAIN, 0, 30],
    ],
    shapes: [
      ['rect', 800, '#020617', 0, 0, BACK, NONE, NONE],
      ['line', 1000, '#1e3a8a', -500, 0, BACK, 0, 1],
      ['line', 1000, '#1e3a8a', -500, 20, BACK, 0, 1],
      ['line', 1000, '#1e3a8a', -500, -20, BACK, 0, 1],
    ] },
  { name: 'E-commerce Strategy', bgColor: '#ffffff', grid: 12,
    texts: [
      ['E-COMMERCE', MONTSERRAT, 75, '#111827', BOLD, 0, -30],
      ['Retail Trends {year}', NOTO_SANS_JP, 24, '#f59e0b', PLAIN, 0, 40],
    ],
    shapes: [
      ['rect', 800, '#f3f4f6', 0, 0, BACK, NONE, NONE],
      ['circle', 200, '#fde68a', -350, -150, BACK, NONE, NONE],
    ] },
  { name: 'HR Leadership', bgColor: '#ffffff', grid: 10,
    texts: [
      ['HUMAN', OSWALD, 80, '#4f46e5', BOLD, -150, -20],
      ['RESOURCES', OSWALD, 80, '#1e1b4b', BOLD, 150, -20],
      ['Talent Management', MONTSERRAT, 20, '#6b7280', PLAIN, 0, 50],
    ],
    shapes: [
      ['rect', 800, '#f9fafb', 0, 0, BACK, NONE, NONE],
      ['line', 400, '#c7d2fe', -200, 80, FRONT, 0, 4],
    ] },
  { name: 'Fine Dining', bgColor: '#ffffff', grid: 8,
    texts: [
      ['GASTRONOMY', PLAYFAIR, 70, '#000000', ITALIC, 0, -20],
      ['A Culinary Experience', SHIPPORI, 20, '#525252', PLAIN, 0, 40],
    ],
    shapes: [
      ['rect', 800, '#fafaf9', 0, 0, BACK, NONE, NONE],
      ['circle', 250, '#f5f5f4', 0, 0, BACK, NONE, NONE],
    ] },
  { name: 'Art Exhibition', bgColor: '#ffffff', grid: 14,
    texts: [
      ['MODERN ART', OSWALD, 90, '#171717', BOLD, 0, -30],
      ['GALLERY', MONTSERRAT, 30, '#a3a3a3', BOLD, 0, 40],
    ],
    shapes: [
      ['rect', 800, '#fafafa', 0, 0, BACK, NONE, NONE],
      ['rect', 150, '#000000', -200, -50, BACK, NONE, NONE],
      ['circle', 150, '#e5e5e5', 200, 50, BACK, NONE, NONE],
    ] },
];

export function buildPresets(year) {
  const yearText = String(year);
  return CATALOGUE.map((row) => ({
    name: row.name,
    layers: row.texts.map((text, i) => textLayer(i + 1, text, yearText)),
    shapes: row.shapes.map((shape, i) => shapeLayer(i + 1, shape)),
    canvasWidth: CANVAS_WIDTH,
    canvasHeight: CANVAS_HEIGHT,
    bgColor: row.bgColor,
    gridDivX: row.grid,
    gridDivY: row.grid,
  }));
}

export function presetLabel(preset, index) {
  return `${String(index + 1).padStart(2, '0')}: ${preset.name}`;
}

function textLayer(id, [text, fontFamily, fontSize, textColor, style, posX, posY], yearText) {
  return {
    id,
    text: text.replaceAll('{year}', yearText),
    fontFamily,
    fontSize,
    textColor,
    isBold: style === BOLD,
    isItalic: style === ITALIC,
    isUnderline: false,
    posX,
    posY,
    visible: true,
  };
}

function shapeLayer(id, [type, radius, color, posX, posY, isFront, angle, thick]) {
  const layer = { id, type, radius, color, posX, posY, visible: true, isFront };
  if (angle !== NONE) layer.angle = angle;
  if (thick !== NONE) layer.thick = thick;
  return layer;
}
