'use strict';
// The property-list writer, called in the page as the builder calls it.
const assert = require('node:assert/strict');
const {
  checkWellFormedXml, plistutilRoundTrip, readPlist, readPlistsEverywhere,
} = require('../support/documents');
const { plist, WRITER_EXAMPLE } = require('../support/expected');

// Value trees are built inside the page from their source text, so that a
// case may hold what JSON cannot.
function page({ source, text, values }) {
  if (source !== undefined) return TLXPlist.toPlist(new Function(`return (${source});`)());
  if (values !== undefined) {
    const written = TLXPlist.toPlist(values);
    return { written, back: TLXPlistReader.read(written) };
  }
  return {
    string: TLXPlist.toPlist(text),
    key: TLXPlist.toPlist({ [text]: true }),
    count: TLXPlist.countLeftOut(text),
  };
}

const EXAMPLE_VALUES = {
  title: "Sales & Support's <EU>", port: 8080, ratio: 2.5, enabled: true, empty: [],
  list: [{ a: false }, 'x'], none: {},
};

function readsBackEverywhere(values) {
  return (text) => {
    checkWellFormedXml(text);
    assert.deepEqual(readPlist(text), values);
    assert.deepEqual(plistutilRoundTrip(text), values);
  };
}

const cases = [
  {
    name: 'the worked example is written byte for byte',
    arg: {
      source: `{ title: "Sales & Support's <EU>", port: 8080, ratio: 2.5, enabled: true, empty: [],
        list: [{ a: false }, 'x'], none: {} }`,
    },
    expected: WRITER_EXAMPLE,
    check: readsBackEverywhere(EXAMPLE_VALUES),
  },
  {
    name: 'what it makes reads back in Python and libplist',
    arg: { source: `{ text: 'a & b <c> "d" \\'e\\'', n: 443, on: true, off: false, nested: [{ deep: { deeper: [] } }] }` },
    check: readsBackEverywhere({
      text: 'a & b <c> "d" \'e\'', n: 443, on: true, off: false, nested: [{ deep: { deeper: [] } }],
    }),
  },
];

// [value source, the body lines written for it as the root]
const VALUES = [
  ['{}', [[0, '<dict/>']]],
  ['[]', [[0, '<array/>']]],
  [`'a & b < c > d " e \\' f'`, [[0, `<string>a &amp; b &lt; c &gt; d " e ' f</string>`]]],
  [`'&amp; &lt;'`, [[0, '<string>&amp;amp; &amp;lt;</string>']]],
  [`'tab\\there \\u0001 é ✓'`, [[0, '<string>tab\there  é ✓</string>']]],
  [`{ 'a<b': 'yes', '&': 'no' }`, [[0, '<dict>'], [2, '<key>a&lt;b</key>'], [2, '<string>yes</string>'],
    [2, '<key>&amp;</key>'], [2, '<string>no</string>'], [0, '</dict>']]],
  [`['60', '2026-05-06T07:08:09.010Z', true, false]`, [[0, '<array>'], [2, '<string>60</string>'],
    [2, '<string>2026-05-06T07:08:09.010Z</string>'], [2, '<true/>'], [2, '<false/>'], [0, '</array>']]],
  [`[0, -7, 80, 9007199254740993, 1e21, 1.5e22, -0.25]`, [[0, '<array>'], [2, '<integer>0</integer>'],
    [2, '<integer>-7</integer>'], [2, '<integer>80</integer>'], [2, '<integer>9007199254740992</integer>'],
    [2, '<integer>1000000000000000000000</integer>'], [2, '<integer>15000000000000000000000</integer>'],
    [2, '<real>-0.25</real>'], [0, '</array>']]],
  [`{ a: [[{ b: [] }]] }`, [[0, '<dict>'], [2, '<key>a</key>'], [2, '<array>'], [4, '<array>'],
    [6, '<dict>'], [8, '<key>b</key>'], [8, '<array/>'], [6, '</dict>'], [4, '</array>'], [2, '</array>'],
    [0, '</dict>']]],
];

for (const [source, body] of VALUES) {
  cases.push({ name: `values, escaping and nesting: ${source}`, arg: { source }, expected: plist(body) });
}

// [text, what is written of it]: XML 1.0 holds tab, line feed, carriage return,
// U+0020 to U+D7FF, U+E000 to U+FFFD and every paired surrogate; the rest is
// left out, and counted.
const HOLDABLE = [
  ['\u0000a\u0001\u0008', 'a'],
  ['\t\n\r', '\t\n\r'],
  ['\u000b\u000c\u000e\u001f', ''],
  ['\u0020\u007f\u0085\u00a0', '\u0020\u007f\u0085\u00a0'],
  ['\ud7ff\ue000\ufffd', '\ud7ff\ue000\ufffd'],
  ['\ufffe\uffff', ''],
  ['a\ud800b\udc00c', 'abc'],
  ['\udc00\ud800', ''],
  ['\ud800\udc00 \udbff\udfff \ud83d\ude00', '\ud800\udc00 \udbff\udfff \ud83d\ude00'],
  ['\ud83d\ud83d\ude00\ude00', '\ud83d\ude00'],
  ['&\u0001amp;', '&amp;'],
];

// Test names land in the JUnit report, which cannot hold these characters
// either, so they are named by their code points.
function codePoints(text) {
  return [...text].map((c) => 'U+' + c.codePointAt(0).toString(16).toUpperCase().padStart(4, '0')).join(' ');
}

for (const [text, kept] of HOLDABLE) {
  const escaped = kept.replace(/&/g, '&amp;').replace(/\r/g, '&#13;');
  cases.push({
    name: `what XML cannot hold is left out of strings and keys: ${codePoints(text)}`,
    arg: { text },
    expected: {
      string: plist([[0, `<string>${escaped}</string>`]]),
      key: plist([[0, '<dict>'], [2, `<key>${escaped}</key>`], [2, '<true/>'], [0, '</dict>']]),
      count: text.length - kept.length,
    },
    check: (written) => {
      checkWellFormedXml(written.key);
      assert.deepEqual(Object.keys(readPlist(written.key)), [kept]);
    },
  });
}

// A raw carriage return reads back as a line feed in every XML reader; as a
// reference it survives. plistutil's own XML writer writes it raw, so its
// binary form is what is read back.
const CARRIAGE_RETURNS = { 'line1\rline2': 'a\r\nb', lf: 'tab\there\nnext', cr: '\r' };
cases.push({
  name: 'a carriage return is written as a reference and reads back as itself everywhere',
  arg: { values: CARRIAGE_RETURNS },
  check: ({ written, back }) => {
    assert.equal(written, plist([[0, '<dict>'], [2, '<key>line1&#13;line2</key>'], [2, '<string>a&#13;\nb</string>'],
      [2, '<key>lf</key>'], [2, '<string>tab\there\nnext</string>'], [2, '<key>cr</key>'],
      [2, '<string>&#13;</string>'], [0, '</dict>']]));
    checkWellFormedXml(written);
    assert.deepEqual(readPlistsEverywhere([written]), [{ plistlib: CARRIAGE_RETURNS, plistutil: CARRIAGE_RETURNS }]);
    assert.deepEqual(back.value.pairs.map(([key, node]) => [key, node.value]), Object.entries(CARRIAGE_RETURNS));
  },
});

module.exports = { name: 'the property-list writer', page, cases };
