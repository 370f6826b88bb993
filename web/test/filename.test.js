import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { exportFileName, safeFileName } from '../src/model/filename.js';

const { names } = JSON.parse(readFileSync(new URL('../../tests/cases/file-names.json', import.meta.url), 'utf8'));

test('the file-name field becomes one file name: refused characters to "-", loose ends dropped', () => {
  for (const [typed, saved] of names) {
    assert.equal(exportFileName(typed, 'png'), saved, JSON.stringify(typed));
  }
});

test('every made name is whole: no separator, refused or control character, loose end', () => {
  for (const [typed] of names) {
    const name = safeFileName(typed, 'x');
    assert.doesNotMatch(name, /[\\/:*?"<>|\p{Cc}]|^[\s.]|[\s.]$/u, JSON.stringify(typed));
    assert.equal(safeFileName(name, 'x'), name, 'a made name is kept as it is');
  }
});
