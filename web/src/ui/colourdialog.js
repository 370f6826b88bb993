// The colour pickers inside the desktop program. There the host runs the colour dialog itself and
// reports its life as "hostcolourchooser" events on window, detail {phase, colour}: 'open' with the
// picker's colour, 'value' for each colour the dialog shows, 'close' with the chosen colour or null
// when it was cancelled. They are turned into what a picker raises in a browser: "input" for each
// value while the dialog is open, one "change" when it closes with a new colour. A close with the
// colour it opened with, or a cancel, puts that colour back with a last "input" and commits nothing.
// Without the host no such event comes and the pickers' own events are all there is.
export const CHOOSER_EVENT = 'hostcolourchooser';

const isPicker = (node) => node instanceof HTMLInputElement && node.type === 'color';

function raise(picker, type) {
  picker.dispatchEvent(new Event(type, { bubbles: true }));
}

function show(picker, colour) {
  if (picker.value === colour) return;
  picker.value = colour;
  raise(picker, 'input');
}

export function followHostColourDialog() {
  // The dialog opens on the activation of a picker (a click, or a key that clicks it).
  let activated = null;
  // A picker opened from the keyboard is opened by the focused box around it (ui/pickerface.js),
  // which gets the focus back once the dialog is done.
  let opener = null;
  document.addEventListener('click', (event) => {
    if (!isPicker(event.target)) return;
    activated = event.target;
    const focused = document.activeElement;
    opener = focused !== event.target && focused?.contains(event.target) ? focused : null;
  }, true);

  let open = null; // {picker, initial}
  window.addEventListener(CHOOSER_EVENT, ({ detail }) => {
    if (detail.phase === 'open') {
      const picker = activated ?? (isPicker(document.activeElement) ? document.activeElement : null);
      activated = null;
      open = picker && { picker, initial: picker.value };
      // The web view's own chooser of this picker is done with: leaving the picker ends it, so that it
      // does not echo the values set below back as committed changes, and so that the picker opens
      // the dialog again next time.
      if (picker) {
        picker.focus();
        picker.blur();
      }
      return;
    }
    if (!open) return;
    const { picker, initial } = open;
    if (detail.phase === 'value') {
      show(picker, detail.colour);
    } else if (detail.phase === 'close') {
      open = null;
      if (opener?.isConnected) opener.focus();
      opener = null;
      if (detail.colour && detail.colour !== initial) {
        show(picker, detail.colour);
        raise(picker, 'change');
      } else {
        show(picker, initial);
      }
    }
  });
}
