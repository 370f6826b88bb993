// The arrange bar under the preview: centring the selected layer on the canvas and its stacking
// order, the buttons of what Alt+H / Alt+V and Ctrl+[ / Ctrl+] (with Shift) do. It acts on the
// selection, whichever kind it is, so it stands by the picture rather than on every card; it keeps
// to the foot of the preview pane (over its inset) while a tall canvas scrolls.
import { el } from './dom.js';
import { alignLayerAction, orderLayerAction } from './actions.js';

// [id, label, tooltip, action]
export const ARRANGE_BUTTONS = [
  ['alignCentreX', 'CENTRE H', 'Centre horizontally on the canvas (Alt+H)', () => alignLayerAction('horizontal')],
  ['alignCentreY', 'CENTRE V', 'Centre vertically on the canvas (Alt+V)', () => alignLayerAction('vertical')],
  ['orderBack', 'TO BACK', 'Send to the back of its list (Ctrl+Shift+[)', () => orderLayerAction('back')],
  ['orderBackward', 'BACKWARD', 'Send backward (Ctrl+[)', () => orderLayerAction('backward')],
  ['orderForward', 'FORWARD', 'Bring forward (Ctrl+])', () => orderLayerAction('forward')],
  ['orderFront', 'TO FRONT', 'Bring to the front of its list (Ctrl+Shift+])', () => orderLayerAction('front')],
];

const BUTTON_CLASS = 'btn-neutral py-0.5 px-1.5 text-[10px] font-mono border border-slate-300 dark:border-slate-600 '
  + 'hover:bg-slate-300 dark:hover:bg-slate-600';

export function attachArrangeBar() {
  const bar = document.createElement('div');
  bar.id = 'arrangeBar';
  bar.setAttribute('role', 'toolbar');
  bar.setAttribute('aria-label', 'ARRANGE');
  bar.className = 'sticky -bottom-3 mt-2 flex flex-wrap items-center justify-center gap-1 pt-1 pb-3 bg-white dark:bg-slate-800 '
    + 'select-none transition-colors duration-200';
  ARRANGE_BUTTONS.forEach(([id, label, tooltip, action], index) => {
    if (index === 2) bar.append(Object.assign(document.createElement('span'), { className: 'w-2' }));
    const button = Object.assign(document.createElement('button'), {
      id, type: 'button', title: tooltip, textContent: label, className: BUTTON_CLASS,
    });
    button.setAttribute('aria-label', tooltip);
    button.addEventListener('click', action);
    bar.append(button);
  });
  el('canvasContainer').after(bar);
}
