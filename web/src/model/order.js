// The stacking order of layers within their own list: the list order is the drawing order (a later
// entry is drawn over an earlier one). Pure: no DOM, no drawing.
//
// A graphic layer is drawn in one of two passes (behind or in front of the text) by its front flag,
// and only the layers of its own pass can cover it or be covered by it. A step forward or backward
// therefore passes the next layer of the same pass, so that every step changes the picture; the front
// flag itself never changes. Text layers are all drawn in one pass.

export const ORDER_MOVES = Object.freeze(['forward', 'backward', 'front', 'back']);

const listOf = (doc, kind) => (kind === 'shape' ? doc.shapes : doc.layers);

// Two layers of a list that are drawn in the same pass.
const samePass = (kind, a, b) => kind !== 'shape' || Boolean(a.isFront) === Boolean(b.isFront);

// The index the entry at `index` goes to for `move`, counted in the list without that entry, or -1
// when it cannot go further that way.
export function orderTarget(list, index, move, kind) {
  const layer = list[index];
  const peers = [];
  list.forEach((entry, i) => { if (i !== index && samePass(kind, layer, entry)) peers.push(i); });
  const after = peers.filter((i) => i > index);
  const before = peers.filter((i) => i < index);
  // An index after `index` shifts down by one once the entry is taken out; inserting there puts the
  // entry right after that peer. An index before it stays, and inserting there puts it right before.
  switch (move) {
    case 'forward': return after.length ? after[0] : -1;
    case 'front': return after.length ? after[after.length - 1] : -1;
    case 'backward': return before.length ? before[before.length - 1] : -1;
    case 'back': return before.length ? before[0] : -1;
    default: return -1;
  }
}

function moveEntry(list, from, to) {
  const [entry] = list.splice(from, 1);
  list.splice(to, 0, entry);
}

// Moves the selected layer one step or all the way forward or backward among the layers it is drawn
// with. False, changing nothing, when there is no selected layer or it is already at that end.
export function moveSelected(doc, move) {
  const kind = doc.activeLayerType;
  const list = listOf(doc, kind);
  const index = list.findIndex((entry) => entry.id === doc.activeLayerId);
  if (index < 0) return false;
  const to = orderTarget(list, index, move, kind);
  if (to < 0) return false;
  moveEntry(list, index, to);
  return true;
}

// A card dropped into its list: the layer `id` of `kind` goes into the gap `gap` of the list as it
// stands (0 before the first entry, the list's length after the last) and becomes the selected
// layer, as a layer grabbed on the preview does. The front flag decides the pass as before. Whether
// the order changed: not when there is no such layer (nothing changes at all) or the gap is where it
// already stands (the layer is only selected).
export function moveToGap(doc, kind, id, gap) {
  const list = listOf(doc, kind);
  const from = list.findIndex((entry) => entry.id === id);
  if (from < 0 || !Number.isInteger(gap)) return false;
  const inList = Math.min(Math.max(gap, 0), list.length);
  const to = inList > from ? inList - 1 : inList;
  doc.activeLayerType = kind;
  doc.activeLayerId = id;
  if (to === from) return false;
  moveEntry(list, from, to);
  return true;
}
