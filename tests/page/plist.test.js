'use strict';
// The property-list writer, called in the page as the builder calls it.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const { checkWellFormedXml, plistutilRoundTrip, readPlist } = require('./support/documents');
const { plist, WRITER_EXAMPLE } = require('./support/expected');

const browser = useBrowser();

// Value trees are built inside the page, so this takes their source text.
async function toPlist(page, source) {
  return page.evaluate(`TLXPlist.toPlist(${source})`);
}

const EXAMPLE_SOURCE = `{
  title: "Sales & Support's <EU>", port: 8080, ratio: 2.5, enabled: true, empty: [],
  list: [{ a: false }, 'x'], none: {},
}`;

test('the worked example is written byte for byte', async (t) => {
  const page = await browser.open(t);
  const text = await toPlist(page, EXAMPLE_SOURCE);
  assert.equal(text, WRITER_EXAMPLE);
  checkWellFormedXml(text);
  const values = {
    title: "Sales & Support's <EU>", port: 8080, ratio: 2.5, enabled: true, empty: [],
    list: [{ a: false }, 'x'], none: {},
  };
  assert.deepEqual(readPlist(text), values);
  assert.deepEqual(plistutilRoundTrip(text), values);
});

// [value source, the body lines written for it as the root]
const CASES = [
  ['{}', [[0, '<dict/>']]],
  ['[]', [[0, '<array/>']]],
  [`'a & b < c > d " e \\' f'`, [[0, `<string>a &amp; b &lt; c &gt; d " e ' f</string>`]]],
  [`'&amp; &lt;'`, [[0, '<string>&amp;amp; &amp;lt;</string>']]],
  [`'tab\\there \\u0001 é ✓'`, [[0, '<string>tab\there \u0001 é ✓</string>']]],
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

test('values, escaping and nesting', async (t) => {
  const page = await browser.open(t);
  for (const [source, body] of CASES) {
    assert.equal(await toPlist(page, source), plist(body), source);
  }
});

test('what the writer makes reads back in Python and libplist', async (t) => {
  const page = await browser.open(t);
  const source = `{ text: 'a & b <c> "d" \\'e\\'', n: 443, on: true, off: false,
    nested: [{ deep: { deeper: [] } }] }`;
  const text = await toPlist(page, source);
  const values = {
    text: 'a & b <c> "d" \'e\'', n: 443, on: true, off: false,
    nested: [{ deep: { deeper: [] } }],
  };
  assert.deepEqual(readPlist(text), values);
  assert.deepEqual(plistutilRoundTrip(text), values);
});
