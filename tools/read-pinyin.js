// Reads words, one a line on stdin, with pinyin-pro and writes "word<TAB>syllables" lines:
// numbered syllables, ü as v, the neutral tone as 5, and no tone sandhi, so that 一 is yi1
// and 不 bu4 as dictionaries write them.
// Usage: node read-pinyin.js PINYIN-PRO/dist/index.js < words
'use strict';
const { pinyin } = require(process.argv[2]);

const words = require('fs').readFileSync(0, 'utf8').split('\n').filter((word) => word !== '');
const lines = words.map((word) => {
  const syllables = pinyin(word, { toneType: 'num', type: 'array', toneSandhi: false, v: true });
  return word + '\t' + syllables.map((syllable) => syllable.replace(/0$/, '5')).join(' ');
});
process.stdout.write(lines.map((line) => line + '\n').join(''));
