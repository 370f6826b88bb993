// A short message over the bottom of the window, shown for a few seconds, in the look of the
// host's download notice (where a file went, or why one was not opened). Present in the document
// only while shown.
const SHOWN_MS = 6000;
const STYLE = [
  'position:fixed', 'left:50%', 'bottom:16px', 'transform:translateX(-50%)', 'z-index:1001',
  'background:rgba(24,24,27,0.92)', 'color:#f4f4f5', 'border-radius:6px', 'padding:8px 14px',
  'font:13px/1.4 sans-serif', 'max-width:80vw', 'pointer-events:none',
].join(';');

let shown = null;
let timer = 0;

// `above`: the notice stands higher, over the host's download notice, which tells where the same
// file went at the same moment.
export function showNotice(text, { above = false } = {}) {
  if (!shown) {
    shown = document.createElement('div');
    shown.id = 'pageNotice';
    shown.setAttribute('role', 'status');
  }
  shown.style.cssText = above ? STYLE.replace('bottom:16px', 'bottom:64px') : STYLE;
  shown.textContent = text;
  document.body.append(shown);
  clearTimeout(timer);
  timer = setTimeout(() => {
    shown.remove();
  }, SHOWN_MS);
}

// Lasting notices: each says what is wrong for as long as it is wrong, and is gone the moment it no
// longer holds. They stand at the top of the window, in the same look, so that a passing notice at
// the bottom never hides one.
export const STORAGE_FULL_NOTICE = 'CHANGES ARE NOT BEING SAVED: STORAGE IS FULL';

const LASTING_STYLE = STYLE.replace('bottom:16px', 'top:16px');
let lasting = null;
const lastingTexts = new Map(); // key -> text, in the order first shown

// Shows `text` under `key`, or takes the notice of `key` away when `text` is null.
export function setLastingNotice(key, text) {
  if (text === null ? !lastingTexts.has(key) : lastingTexts.get(key) === text) return;
  if (text === null) lastingTexts.delete(key);
  else lastingTexts.set(key, text);
  if (!lasting) {
    lasting = document.createElement('div');
    lasting.id = 'lastingNotice';
    lasting.setAttribute('role', 'status');
    lasting.style.cssText = LASTING_STYLE;
  }
  lasting.textContent = [...lastingTexts.values()].join('\n');
  lasting.style.whiteSpace = 'pre-line';
  if (lastingTexts.size > 0) document.body.append(lasting);
  else lasting.remove();
}

export function showStorageFull(full) {
  setLastingNotice('storage', full ? STORAGE_FULL_NOTICE : null);
}
