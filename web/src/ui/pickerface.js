// The colour pickers for the keyboard. WebKit never gives a colour picker the keyboard focus, not
// even with a tab index, so each picker sits in a face: a focusable box around it that Tab reaches in
// the picker's place and that opens the picker on Enter or Space as a click on it does (the click is
// what opens the program's colour dialog, ui/colourdialog.js). The picker itself leaves the tab order,
// so that Chromium, which would stop at it too, has the one stop as well.
export const FACE_CLASS = 'picker-face';

const OPENING_KEYS = new Set(['Enter', ' ']);

// Puts `picker` into `face` (a box that takes the picker's place in the layout) and makes the face
// the control the keyboard reaches; `label` names it for assistive technology.
export function setUpPickerFace(face, picker, label) {
  face.classList.add(FACE_CLASS);
  face.tabIndex = 0;
  face.setAttribute('role', 'button');
  face.setAttribute('aria-haspopup', 'dialog');
  face.setAttribute('aria-label', label);
  picker.tabIndex = -1;
  face.append(picker);
  return face;
}

function openFromKey(event) {
  const face = event.target;
  if (!(face instanceof Element) || !face.classList.contains(FACE_CLASS)) return;
  if (!OPENING_KEYS.has(event.key) || event.repeat) return;
  if (event.ctrlKey || event.metaKey || event.altKey || event.shiftKey) return;
  event.preventDefault(); // Space would scroll the column
  face.querySelector('input[type="color"]')?.click();
}

// One listener for every face, the cards' too, whatever rebuilds them.
export function attachPickerFaces() {
  document.addEventListener('keydown', openFromKey);
}
