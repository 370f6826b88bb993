// The keyboard-shortcut list, shown over the page on F1 or Ctrl+/ and gone again on Escape. It exists
// in the document only while shown, so it takes no room in the layout.
import { SHORTCUT_LIST } from '../model/shortcuts.js';

const PANEL_ID = 'shortcutHelp';
const PANEL_STYLE = [
  'position:fixed', 'top:50%', 'left:50%', 'transform:translate(-50%,-50%)', 'z-index:1000',
  'background:#18181b', 'color:#f4f4f5', 'border:1px solid #475569', 'padding:12px 16px',
  'font:12px/1.6 sans-serif', 'box-shadow:0 8px 24px rgba(0,0,0,0.4)', 'max-width:90vw',
].join(';');

let panel = null;
let focusBefore = null;

export const isHelpOpen = () => panel !== null;

export function openHelp() {
  if (panel) return;
  focusBefore = document.activeElement;
  panel = document.createElement('div');
  panel.id = PANEL_ID;
  panel.setAttribute('role', 'dialog');
  panel.setAttribute('aria-label', 'KEYBOARD SHORTCUTS');
  panel.tabIndex = -1;
  panel.style.cssText = PANEL_STYLE;
  const heading = document.createElement('div');
  heading.textContent = 'KEYBOARD SHORTCUTS';
  heading.style.cssText = 'font-weight:bold;letter-spacing:0.05em;margin-bottom:6px';
  const table = document.createElement('table');
  for (const [keys, meaning] of SHORTCUT_LIST) {
    const row = table.insertRow();
    const keyCell = row.insertCell();
    keyCell.textContent = keys;
    keyCell.style.cssText = 'font-family:monospace;padding-right:16px;white-space:nowrap';
    row.insertCell().textContent = meaning;
  }
  panel.append(heading, table);
  document.body.append(panel);
  panel.focus();
}

export function closeHelp() {
  if (!panel) return;
  panel.remove();
  panel = null;
  if (focusBefore && focusBefore.isConnected && typeof focusBefore.focus === 'function') focusBefore.focus();
  focusBefore = null;
}

export function toggleHelp() {
  if (panel) closeHelp();
  else openHelp();
}
