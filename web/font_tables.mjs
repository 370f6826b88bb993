// Reads tables of a WOFF2 font file: the table directory, then the one Brotli stream that holds
// every table back to back. Only tables stored untransformed are returned (glyf, loca and a
// transformed hmtx are left out; nothing here needs them).
import { readFileSync } from 'node:fs';
import { brotliDecompressSync } from 'node:zlib';

// The WOFF2 known-table tags, by their 6-bit index.
const KNOWN_TAGS = [
  'cmap', 'head', 'hhea', 'hmtx', 'maxp', 'name', 'OS/2', 'post', 'cvt ', 'fpgm', 'glyf', 'loca', 'prep',
  'CFF ', 'VORG', 'EBDT', 'EBLC', 'gasp', 'hdmx', 'kern', 'LTSH', 'PCLT', 'VDMX', 'vhea', 'vmtx', 'BASE',
  'GDEF', 'GPOS', 'GSUB', 'EBSC', 'JSTF', 'MATH', 'CBDT', 'CBLC', 'COLR', 'CPAL', 'SVG ', 'sbix', 'acnt',
  'avar', 'bdat', 'bloc', 'bsln', 'cvar', 'fdsc', 'feat', 'fmtx', 'fvar', 'gvar', 'hsty', 'just', 'lcar',
  'mort', 'morx', 'opbd', 'prop', 'trak', 'Zapf', 'Silf', 'Glat', 'Gloc', 'Feat', 'Sill',
];

export function woff2Tables(bytes) {
  if (bytes.toString('latin1', 0, 4) !== 'wOF2') throw new Error('not a WOFF2 file');
  if (bytes.toString('latin1', 4, 8) === 'ttcf') throw new Error('font collections are not read');
  const count = bytes.readUInt16BE(12);
  const compressedLength = bytes.readUInt32BE(20);
  let at = 48;
  const base128 = () => {
    let value = 0;
    for (let i = 0; i < 5; i++) {
      const byte = bytes[at++];
      value = value * 128 + (byte & 0x7f);
      if (!(byte & 0x80)) return value;
    }
    throw new Error('bad UIntBase128');
  };
  const entries = [];
  for (let i = 0; i < count; i++) {
    const flags = bytes[at++];
    const tag = (flags & 63) === 63 ? bytes.toString('latin1', at, (at += 4)) : KNOWN_TAGS[flags & 63];
    const version = flags >> 6;
    const length = base128();
    // glyf and loca are transformed at version 0, every other table at any version but 0.
    const transformed = tag === 'glyf' || tag === 'loca' ? version === 0 : version !== 0;
    entries.push({ tag, transformed, stored: transformed ? base128() : length });
  }
  const data = brotliDecompressSync(bytes.subarray(at, at + compressedLength));
  const tables = {};
  let offset = 0;
  for (const e of entries) {
    if (!e.transformed) tables[e.tag] = data.subarray(offset, offset + e.stored);
    offset += e.stored;
  }
  return tables;
}

// The OS/2 typographic ascender and descender (the descender as a positive distance), font units.
export function typoMetrics(path) {
  const os2 = woff2Tables(readFileSync(path))['OS/2'];
  return [os2.readInt16BE(68), -os2.readInt16BE(70)];
}
