// The name a download is saved under, made from what the user typed: every file system the
// Downloads folder may live on (and the host) takes it as one whole name.

// Path separators, the characters that Windows and FAT/NTFS file systems refuse, and control
// characters each become one "-", so the user's words stay where they were.
const REFUSED = /[\\/:*?"<>|\p{Cc}]/gu;
// A leading dot hides a file; a trailing dot or blank is dropped or refused by some file systems.
const LOOSE_ENDS = /^[\s.]+|[\s.]+$/gu;

// `text` as one file name, or `fallback` when nothing usable is left.
export function safeFileName(text, fallback) {
  const name = String(text).replace(LOOSE_ENDS, '').replace(REFUSED, '-');
  return name === '' ? fallback : name;
}

// An export's or a project file's name: the file-name field's text as one file name ("thumbnail"
// when nothing usable is left), a full stop and the extension.
export function exportFileName(fieldText, extension) {
  return `${safeFileName(fieldText, 'thumbnail')}.${extension}`;
}
