// What a project file may hold and still work: a file beyond these limits is refused before the
// question, with the reason, rather than freezing the window or opening as a project that is
// never stored. Pure.

// Layers (text and graphic together) in the document or in any snapshot. The cards of every layer
// are rebuilt at each change: at 10,000 a change still takes well under a second.
export const MAX_PROJECT_LAYERS = 10000;
// Nesting of lists and records. The page's own records nest six deep (a snapshot's layer's
// bounds); the engine writes a record back only to a limited depth, and a record it cannot write
// back is never stored.
export const MAX_RECORD_DEPTH = 64;
// The web view keeps at most 5 MiB of local storage per origin, a character above U+00FF counting
// two bytes (measured in WebKitGTK); the smallest record the page can store is the document with
// the snapshot it stands at.
export const MAX_KEPT_BYTES = 5 * 1024 * 1024;

// The deepest nesting of a JSON text's lists and records, read in pieces: feed(text) as often as
// needed, then depth. Characters inside strings do not count.
export function depthScanner() {
  let depth = 0;
  let deepest = 0;
  let inString = false;
  let escaped = false;
  return {
    feed(text) {
      for (let i = 0; i < text.length; i++) {
        const c = text.charCodeAt(i);
        if (inString) {
          if (escaped) escaped = false;
          else if (c === 0x5c) escaped = true;
          else if (c === 0x22) inString = false;
        } else if (c === 0x22) {
          inString = true;
        } else if (c === 0x5b || c === 0x7b) {
          depth += 1;
          if (depth > deepest) deepest = depth;
        } else if (c === 0x5d || c === 0x7d) {
          depth -= 1;
        }
      }
    },
    get deepest() { return deepest; },
  };
}

export function depthReason(name, deepest) {
  return deepest > MAX_RECORD_DEPTH
    ? `Not opened: ${name} nests its data ${deepest} levels deep; a project file nests at most ${MAX_RECORD_DEPTH}.`
    : null;
}

const layerCount = (holder) => (Array.isArray(holder?.layers) ? holder.layers.length : 0)
  + (Array.isArray(holder?.shapes) ? holder.shapes.length : 0);

// Bytes as the web view's storage counts them.
function storedBytes(text) {
  let wide = 0;
  for (let i = 0; i < text.length; i++) if (text.charCodeAt(i) > 0xff) wide += 1;
  return text.length + wide;
}

// The reason a parsed record cannot work, or null. Looks at counts before anything is copied.
export function limitsReason(name, record) {
  const stack = Array.isArray(record.historyStack) ? record.historyStack : [];
  // A loop, not Math.max(...list): a history of a million snapshots is more arguments than a call takes.
  let most = layerCount(record);
  for (const snapshot of stack) most = Math.max(most, layerCount(snapshot));
  if (most > MAX_PROJECT_LAYERS) {
    return `Not opened: ${name} has ${most.toLocaleString('en-US')} layers; a project holds at most ${MAX_PROJECT_LAYERS.toLocaleString('en-US')}.`;
  }
  const index = Number.isInteger(record.historyIndex) ? record.historyIndex : stack.length - 1;
  const smallest = storedBytes(JSON.stringify({ layers: record.layers, shapes: record.shapes }) ?? '')
    + storedBytes(JSON.stringify(stack[Math.min(Math.max(index, 0), stack.length - 1)] ?? null) ?? '');
  if (smallest > MAX_KEPT_BYTES) {
    return `Not opened: ${name} is too large to be kept as the saved project (more than ${MAX_KEPT_BYTES / (1024 * 1024)} MB even without its history).`;
  }
  return null;
}
