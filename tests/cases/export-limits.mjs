// JPG export and the size limits, for both engines (tests/e2e/export.spec.js in Chromium,
// tests/app/export_limits.test.mjs in the real program). The first export, without a limit, gives
// the file size S at quality 0.92; the other cases set their limit from S.

// [what, limit choice, KB from S (null: none), saved, notice]
export const LIMIT_CASES = [
  ['no limit', '', null, true, /^Exported dorivevu-vor-izazoduva\.jpg: JPG (\d+) KB, quality 0\.92$/],
  ['YouTube 2 MB', 'youtube', null, true, /^Exported dorivevu-vor-izazoduva\.jpg: JPG (\d+) KB, quality 0\.92, limit 2\.00 MB$/],
  ['Link card 300 KB', 'card', null, true, /^Exported dorivevu-vor-izazoduva\.jpg: JPG (\d+) KB, quality 0\.92, limit 300 KB$/],
  ['a limit under S: a lower quality', 'kb', (s) => Math.floor((0.8 * s) / 1000), true,
    /^Exported dorivevu-vor-izazoduva\.jpg: JPG (\d+) KB, quality 0\.([3-8]\d|9[01]), limit \d+ KB$/],
  ['a limit nothing meets: nothing saved', 'kb', () => 1, false,
    /^Not saved: dorivevu-vor-izazoduva\.jpg came out at \d+ KB even at the lowest quality 0\.30, over the limit of 1 KB$/],
];

// In the page: chooses the limit (and its KB text).
export function chooseLimit([choice, kb]) {
  const { el } = window.zanfora;
  el('exportLimit').value = choice;
  el('exportLimit').dispatchEvent(new Event('change', { bubbles: true }));
  if (kb !== null) el('exportLimitKB').value = String(kb);
  return el('exportLimitKB').disabled;
}

export const noticeText = () => document.getElementById('pageNotice')?.textContent ?? '';
