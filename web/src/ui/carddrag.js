// Reordering a list by dragging a card by its head, with the mouse or a pen. The press arms the drag;
// it starts once the pointer has moved a few pixels, so a click still selects; the gap the card
// would drop into is marked on the cards; the release moves the layer there (one snapshot), Escape
// or a cancelled pointer leaves the order as it was. From the keyboard the same is Ctrl+[ and
// Ctrl+] (with Shift: to the back or front), or the arrange bar's buttons.
import { state } from '../state.js';
import { el } from './dom.js';
import { moveCardAction } from './actions.js';

// How far the pointer travels before a press on a head becomes a drag, in CSS pixels.
const DRAG_THRESHOLD = 5;
// Within this many pixels of the list's top or bottom edge a drag scrolls the list.
const SCROLL_EDGE = 16;
const SCROLL_STEP = 8;
const MARK = '0 -2px 0 0 #3b82f6';
const MARK_AFTER = '0 2px 0 0 #3b82f6';

// A press on the head's own controls (visibility, delete, the kind menu) is theirs.
const OWN_CONTROLS = 'button, select, input, textarea, label';

// The gap before the first card whose middle lies below `y`, or after the last card.
export function gapAt(cards, y) {
  const index = cards.findIndex((card) => {
    const box = card.getBoundingClientRect();
    return y < box.top + box.height / 2;
  });
  return index < 0 ? cards.length : index;
}

function attachList(listId, kind) {
  const list = el(listId);
  let drag = null; // {pointerId, startY, index, started, gap}

  const cards = () => [...list.children];
  const unmark = () => {
    for (const card of cards()) card.style.boxShadow = '';
    if (drag?.card) drag.card.style.opacity = '';
  };
  const mark = (gap) => {
    unmark();
    const all = cards();
    drag.card.style.opacity = '0.5';
    if (gap < all.length) all[gap].style.boxShadow = MARK;
    else if (all.length) all[all.length - 1].style.boxShadow = MARK_AFTER;
  };
  const end = () => {
    if (!drag) return;
    unmark();
    if (list.hasPointerCapture?.(drag.pointerId)) list.releasePointerCapture(drag.pointerId);
    drag = null;
  };

  list.addEventListener('pointerdown', (event) => {
    if (drag || event.button !== 0 || !event.isPrimary || state.isDragging) return;
    const head = event.target.closest?.('.card-head');
    if (!head || !list.contains(head) || event.target.closest(OWN_CONTROLS)) return;
    const card = cards().find((node) => node.contains(head));
    if (!card) return;
    drag = { pointerId: event.pointerId, startY: event.clientY, index: cards().indexOf(card), card, started: false, gap: null };
  });

  list.addEventListener('pointermove', (event) => {
    if (!drag || event.pointerId !== drag.pointerId) return;
    if ((event.buttons & 1) !== 1) {
      end();
      return;
    }
    if (!drag.started) {
      if (Math.abs(event.clientY - drag.startY) < DRAG_THRESHOLD) return;
      drag.started = true;
      list.setPointerCapture(event.pointerId);
    }
    const view = list.getBoundingClientRect();
    if (event.clientY < view.top + SCROLL_EDGE) list.scrollTop -= SCROLL_STEP;
    else if (event.clientY > view.bottom - SCROLL_EDGE) list.scrollTop += SCROLL_STEP;
    drag.gap = gapAt(cards(), event.clientY);
    mark(drag.gap);
  });

  list.addEventListener('pointerup', (event) => {
    if (!drag || event.pointerId !== drag.pointerId) return;
    const { started, index, card } = drag;
    const gap = gapAt(cards(), event.clientY);
    end();
    if (!started) return; // a click: the head's own handler selects
    // A list rebuilt under the drag (an undo by key) no longer holds what was grabbed.
    if (!list.contains(card)) return;
    // The click that follows the release belongs to the drag, not to whatever card is now there.
    // It comes in the same task as the release, if at all.
    const swallow = (click) => click.stopPropagation();
    list.addEventListener('click', swallow, { capture: true, once: true });
    setTimeout(() => list.removeEventListener('click', swallow, { capture: true }), 0);
    const layer = (kind === 'shape' ? state.shapes : state.layers)[index];
    if (layer) moveCardAction(kind, layer.id, gap);
  });

  list.addEventListener('pointercancel', end);
  list.addEventListener('lostpointercapture', (event) => {
    if (drag?.started && event.pointerId === drag.pointerId) end();
  });
  window.addEventListener('keydown', (event) => {
    if (drag?.started && event.key === 'Escape') end();
  });
  window.addEventListener('blur', end);
}

export function attachCardDrag() {
  attachList('layerList', 'text');
  attachList('shapeList', 'shape');
}
