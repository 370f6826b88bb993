// The preview's zoom: the steps Ctrl+plus and Ctrl+minus go through, the readout, and the scroll
// that keeps a point of the picture under the pointer. A zoom is the displayed CSS pixels per canvas
// pixel; `null` is the fit, the picture as wide as its box allows (never wider than its size).

export const ZOOM_STEPS = [0.1, 0.25, 0.33, 0.5, 0.67, 0.75, 1, 1.25, 1.5, 2, 3, 4, 6, 8];
export const MIN_ZOOM = ZOOM_STEPS[0];
export const MAX_ZOOM = ZOOM_STEPS[ZOOM_STEPS.length - 1];

// A zoom a hair off a step (the fit rarely lands on one) counts as past it, not on it.
const SLACK = 1e-3;

// The next step above (`direction` 1) or below (-1) the zoom now shown; the end steps stay.
export function steppedZoom(shown, direction) {
  if (direction > 0) return ZOOM_STEPS.find((z) => z > shown * (1 + SLACK)) ?? MAX_ZOOM;
  return [...ZOOM_STEPS].reverse().find((z) => z < shown * (1 - SLACK)) ?? MIN_ZOOM;
}

export const zoomText = (shown) => `${Math.round(shown * 100)}%`;

// The scroll offsets that put the canvas point `point` (canvas pixels) at `view` (CSS pixels from
// the scroll box's visible top-left corner) at `zoom`: the point under the pointer stays under it.
export function scrollKeeping(point, zoom, view) {
  return { left: Math.max(0, point.x * zoom - view.x), top: Math.max(0, point.y * zoom - view.y) };
}

// Ctrl+wheel: wheel travel is gathered until it makes a notch (a touchpad sends many small deltas;
// a wheel's notch measured 86 px in WebKitGTK 2.50, 100 in Chromium), and each event steps the zoom once at
// most. Returns {step: 1 (in, travel away from the user), -1 (out) or 0, rest: the travel kept}.
export const WHEEL_NOTCH = 40;
export function wheelStep(gathered, deltaY) {
  const total = gathered + deltaY;
  if (Math.abs(total) < WHEEL_NOTCH) return { step: 0, rest: total };
  return { step: total < 0 ? 1 : -1, rest: 0 };
}
