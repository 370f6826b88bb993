// JSON text assembled from parts that are already JSON text, so that what has been serialised once
// is never serialised again. The results are exactly what JSON.stringify gives for the same data.

// JSON.stringify(object) for a plain object, where `raw[key]` (an own property) is the ready JSON
// text of object[key]; a raw value of undefined leaves the key out, as JSON.stringify does.
export function objectText(object, raw) {
  const parts = [];
  for (const key of Object.keys(object)) {
    const text = Object.hasOwn(raw, key) ? raw[key] : JSON.stringify(object[key]);
    if (text !== undefined) parts.push(`${JSON.stringify(key)}:${text}`);
  }
  return `{${parts.join(',')}}`;
}

// JSON.stringify(list) for a list whose entries' texts are given: entries without text (undefined,
// functions) are null in a list, as JSON.stringify writes them.
export function listText(entryTexts) {
  return `[${entryTexts.map((text) => (text === undefined ? 'null' : text)).join(',')}]`;
}
