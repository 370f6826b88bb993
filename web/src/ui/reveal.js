// Brings the selected layer's card into sight inside its own list, smoothly. Only the list scrolls:
// Element.scrollIntoView would also scroll the panel and the page around it.
import { state } from '../state.js';
import { el } from './dom.js';

export function revealSelectedCard() {
  const shapes = state.activeLayerType === 'shape';
  const list = el(shapes ? 'shapeList' : 'layerList');
  // Each list is rebuilt whole, one card per layer in the document's order.
  const index = (shapes ? state.shapes : state.layers).findIndex((layer) => layer.id === state.activeLayerId);
  const card = list.children[index];
  if (!card) return;
  const view = list.getBoundingClientRect();
  const box = card.getBoundingClientRect();
  let shift = 0;
  if (box.top < view.top) shift = box.top - view.top;
  else if (box.bottom > view.bottom) shift = Math.min(box.bottom - view.bottom, box.top - view.top);
  if (shift !== 0) list.scrollTo({ top: list.scrollTop + shift, behavior: 'smooth' });
}
