// Files dropped on the window, handed on as one list in the order dropped: each entry
// {name, size, file: File | null, error: text | null} (a file that could not be read has no File and
// says why). In the desktop program the host takes drops from other programs (a file manager's
// selection) and sends them as one "hostdrop" event, detail {files: [{name, size, data: Base64 |
// null, error}]}: the web view shows the page such a drop without its files. In a browser the DOM
// drop carries the files. Either way the web view's own handling of a dropped file (loading it as
// a page) never happens.
export const DROP_EVENT = 'hostdrop';

function bytesOf(base64) {
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  return bytes;
}

export function hostDropEntries(detail) {
  return (detail?.files ?? []).map(({ name, size, data, error }) => ({
    name,
    size,
    file: typeof data === 'string' ? new File([bytesOf(data)], name) : null,
    error: typeof data === 'string' ? null : (error ?? 'it was not read'),
  }));
}

const carriesFiles = (event) => [...(event.dataTransfer?.types ?? [])].includes('Files');

// `onFiles(entries)` for every drop of files, whichever way it came.
export function attachFileDrops(onFiles) {
  window.addEventListener(DROP_EVENT, ({ detail }) => {
    const entries = hostDropEntries(detail);
    if (entries.length) onFiles(entries);
  });
  window.addEventListener('dragover', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  });
  window.addEventListener('drop', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    const entries = [...event.dataTransfer.files].map((file) => ({ name: file.name, size: file.size, file, error: null }));
    if (entries.length) onFiles(entries);
  });
}
