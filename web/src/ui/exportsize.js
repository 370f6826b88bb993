// The size limit beside the export buttons: its menu is built from the offered limits, and the KB
// field counts only while "LIMIT IN KB" is chosen.
import { SIZE_LIMITS, limitBytes } from '../model/exportsize.js';
import { el } from './dom.js';

export function attachSizeLimit() {
  const menu = el('exportLimit');
  menu.replaceChildren(...SIZE_LIMITS.map(([value, label]) => {
    const option = document.createElement('option');
    option.value = value;
    option.textContent = label;
    return option;
  }));
  menu.addEventListener('change', () => {
    el('exportLimitKB').disabled = menu.value !== 'kb';
  });
}

// The limit in bytes, or null for none.
export const sizeLimit = () => limitBytes(el('exportLimit').value, el('exportLimitKB').value);
