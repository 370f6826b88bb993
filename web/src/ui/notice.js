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

export function showNotice(text) {
  if (!shown) {
    shown = document.createElement('div');
    shown.id = 'pageNotice';
    shown.setAttribute('role', 'status');
    shown.style.cssText = STYLE;
  }
  shown.textContent = text;
  document.body.append(shown);
  clearTimeout(timer);
  timer = setTimeout(() => {
    shown.remove();
  }, SHOWN_MS);
}
