// JSON text assembled from parts that are already JSON text, so that what has been serialised once
// is never serialised again. The results are exactly what JSON.stringify gives for the same data.
// Texts are gathered as parts and joined once: a long history is copied once, not once per level.

// JSON.stringify(object) for a plain object, where `raw[key]` (an own property) is the ready JSON
// text of object[key], or a list of parts that make it; a raw value of undefined leaves the key
// out, as JSON.stringify does.
export function objectText(object, raw) {
  const out = ['{'];
  for (const key of Object.keys(object)) {
    const text = Object.hasOwn(raw, key) ? raw[key] : JSON.stringify(object[key]);
    if (text === undefined) continue;
    if (out.length > 1) out.push(',');
    out.push(JSON.stringify(key), ':');
    if (Array.isArray(text)) for (const part of text) out.push(part);
    else out.push(text);
  }
  out.push('}');
  return out.join('');
}

// The parts of JSON.stringify(list) for a list whose entries' texts are given: entries without
// text (undefined, functions) are null in a list, as JSON.stringify writes them.
export function listParts(entryTexts) {
  const out = ['['];
  for (let i = 0; i < entryTexts.length; i++) {
    if (i > 0) out.push(',');
    out.push(entryTexts[i] === undefined ? 'null' : entryTexts[i]);
  }
  out.push(']');
  return out;
}

// JSON.stringify(list) for a list whose entries' texts are given.
export function listText(entryTexts) {
  return listParts(entryTexts).join('');
}
