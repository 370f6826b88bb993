// Brings the selected layer's card into sight, smoothly: first inside its own list, then, where the
// list itself lies outside the visible part of the control column, the column too. Nothing else
// moves: Element.scrollIntoView would also scroll the page and the preview pane around them.
import { state } from '../state.js';
import { el } from './dom.js';

// How far a box must scroll so that `top`..`bottom` lies inside `view`: to its start when it is
// above or taller than the view, else just enough to bring its end in.
function shiftInto(view, top, bottom) {
  if (top < view.top) return top - view.top;
  if (bottom > view.bottom) return Math.min(bottom - view.bottom, top - view.top);
  return 0;
}

// Scrolls `box` by `shift` as far as it can go and returns how far that is.
function scrollBy(box, shift) {
  const top = Math.min(Math.max(box.scrollTop + shift, 0), box.scrollHeight - box.clientHeight);
  const moved = top - box.scrollTop;
  if (moved !== 0) box.scrollTo({ top, behavior: 'smooth' });
  return moved;
}

// The part of a scrolling box its content shows through (inside its borders), less `inset` at
// either end.
function visiblePart(box, inset = 0) {
  const rect = box.getBoundingClientRect();
  const top = rect.top + box.clientTop;
  return { top: top + inset, bottom: top + box.clientHeight - inset };
}

export function revealSelectedCard() {
  const shapes = state.activeLayerType === 'shape';
  const list = el(shapes ? 'shapeList' : 'layerList');
  // Each list is rebuilt whole, one card per layer in the document's order.
  const index = (shapes ? state.shapes : state.layers).findIndex((layer) => layer.id === state.activeLayerId);
  const card = list.children[index];
  if (!card) return;
  const box = card.getBoundingClientRect();
  const inList = scrollBy(list, shiftInto(visiblePart(list), box.top, box.bottom));
  // Where the card will be once its list has scrolled; the column brings it in with the column's
  // own inset of room beside it.
  const column = document.getElementById('controlPanel');
  const inset = parseFloat(getComputedStyle(column).paddingTop) || 0;
  scrollBy(column, shiftInto(visiblePart(column, inset), box.top - inList, box.bottom - inList));
}
