// Tells the user when the web view cannot hold the canvas at its size and the picture (preview and
// export alike) is drawn smaller, every layer in its place.
import { showNotice } from './notice.js';

export function tellCanvasFit({ width, height, drawnWidth, drawnHeight }) {
  if (drawnWidth === width && drawnHeight === height) return;
  showNotice(`The canvas of ${width} x ${height} pixels is too large for this web view: `
    + `it is drawn and exported at ${drawnWidth} x ${drawnHeight}.`);
}
