'use strict';
// The page's property-list reader on what property lists use, and on what
// they do not. Answers: { value } with the value tree, or { refusal } with
// the reason and its place.

function page({ text }) {
  return TLXPlistReader.read(text);
}

const HEAD = '<?xml version="1.0" encoding="UTF-8"?>\n' +
  '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n';

function inPlist(body) {
  return HEAD + '<plist version="1.0">\n' + body + '\n</plist>\n';
}

function dict(pairs, repeated = []) {
  return { type: 'dict', pairs, repeated };
}

function string(value) {
  return { type: 'string', value };
}

const TRUE = { type: 'boolean', value: true };
const FALSE = { type: 'boolean', value: false };

function nestedArrays(count) {
  let node = { type: 'array', items: [] };
  for (let level = 1; level < count; level += 1) node = { type: 'array', items: [node] };
  return node;
}

const CASES = [
  ...['<?xml version="1.0" encoding="utf-8"?>', "<?xml version='1.0' encoding = 'Utf-8' standalone='yes'?>",
    '<?xml version="1.0"?>'].map((declaration) => ({
    name: `UTF-8 declared or nothing declared: ${declaration}`,
    input: declaration + '\n<plist version="1.0"><dict><key>a</key><string>caf\u00e9</string></dict></plist>\n',
    expected: { value: dict([['a', string('caf\u00e9')]]) },
  })),
  {
    name: 'every element a property list uses',
    input: inPlist('<dict>\n  <key>s</key>\n  <string>text</string>\n  <key>i</key>\n  <integer>-12</integer>\n' +
      '  <key>r</key>\n  <real>2.5</real>\n  <key>t</key>\n  <true/>\n  <key>f</key>\n  <false/>\n' +
      '  <key>d</key>\n  <date>2026-01-01T00:00:00Z</date>\n  <key>b</key>\n  <data>AAEC</data>\n' +
      '  <key>a</key>\n  <array>\n    <string>x</string>\n    <dict/>\n    <array/>\n  </array>\n</dict>'),
    expected: {
      value: dict([['s', string('text')], ['i', { type: 'integer', value: '-12' }], ['r', { type: 'real', value: '2.5' }],
        ['t', TRUE], ['f', FALSE], ['d', { type: 'date', value: '2026-01-01T00:00:00Z' }],
        ['b', { type: 'data', value: 'AAEC' }],
        ['a', { type: 'array', items: [string('x'), dict([]), { type: 'array', items: [] }] }]]),
    },
  },
  {
    name: 'the five entities, character references and CDATA sections',
    input: inPlist('<dict><key>&lt;k&gt;</key><string>&amp;&quot;&apos;&#65;&#x42;&#x1F600;' +
      '<![CDATA[<b>&amp;</b>]]>a]]&gt;b</string></dict>'),
    expected: { value: dict([['<k>', string('&"\'AB\u{1F600}<b>&amp;</b>a]]>b')]]) },
  },
  {
    name: 'a carriage return as a reference, raw line breaks as line feeds',
    input: inPlist('<dict><key>k&#13;</key><string>line1&#13;line2\r\na\rb&#xD;&#10;</string></dict>'),
    expected: { value: dict([['k\r', string('line1\rline2\na\nb\r\n')]]) },
  },
  {
    name: 'comments, empty forms and a document without declarations',
    input: '<!-- made by hand -->\n<plist>\n<!-- before -->\n<dict>\n  <!-- a -->\n  <key>e</key><string/>\n' +
      '  <key>k</key><!-- between --><true></true>\n  <key>s</key><string>a<!-- inside -->b</string>\n' +
      '  <key/><false/>\n</dict>\n</plist>\n<!-- after -->\n',
    expected: { value: dict([['e', string('')], ['k', TRUE], ['s', string('ab')], ['', FALSE]]) },
  },
  {
    name: 'plain members beside members that are read element by element',
    input: inPlist('<dict>\n  <key>a]b</key> <string>c]d</string><key>n</key>\n<integer>7</integer>' +
      '<key>t</key><true/><key>sp</key><string >x</string ><key>f</key><false /><key>e</key><string></string>' +
      '<key>l</key><array><string>p</string><integer>-1</integer><true/><string>q&amp;r</string>' +
      '<string>s</string><false/></array><key>k</key><string>v</string></dict>'),
    expected: {
      value: dict([['a]b', string('c]d')], ['n', { type: 'integer', value: '7' }], ['t', TRUE], ['sp', string('x')],
        ['f', FALSE], ['e', string('')],
        ['l', { type: 'array', items: [string('p'), { type: 'integer', value: '-1' }, TRUE, string('q&r'), string('s'), FALSE] }],
        ['k', string('v')]]),
    },
  },
  {
    name: 'a key given again keeps the last value in the first place',
    input: inPlist('<dict><key>theme</key><string>dark</string><key>x</key><true/>' +
      '<key>theme</key><string>light</string><key>theme</key><string>system</string></dict>'),
    expected: { value: dict([['theme', string('system')], ['x', TRUE]], [['theme', 3]]) },
  },
  {
    name: '64 levels',
    input: inPlist('<dict><key>deep</key>' + '<array>'.repeat(63) + '</array>'.repeat(63) + '</dict>'),
    expected: { value: dict([['deep', nestedArrays(63)]]) },
  },
  {
    name: 'an element that property lists do not use',
    input: inPlist('<dict><key>a</key><foo>1</foo></dict>'),
    expected: { refusal: 'it holds the element <foo>, which a property list does not use (line 4, column 19)' },
  },
  {
    name: 'an attribute other than the version of <plist>',
    input: HEAD + '<plist version="1.0" xmlns="urn:x"><dict/></plist>',
    expected: { refusal: 'the <plist> element has the attribute "xmlns", which a property list does not use ' +
      '(line 3, column 22)' },
  },
  {
    name: 'a processing instruction',
    input: HEAD + '<?xml-stylesheet href="a.css"?>\n<plist><dict/></plist>',
    expected: { refusal: 'it holds a processing instruction, which a property list does not use (line 3, column 1)' },
  },
  {
    name: 'text beside the values of a dictionary',
    input: inPlist('<dict>loose<key>a</key><true/></dict>'),
    expected: { refusal: 'a <dict> holds text outside its values (line 4, column 7)' },
  },
  {
    name: 'a key without a value',
    input: inPlist('<dict>\n  <key>settings</key>\n</dict>'),
    expected: { refusal: 'the <key> "settings" has no value (line 5, column 3)' },
  },
  {
    name: 'a value without a key',
    input: inPlist('<dict><string>x</string></dict>'),
    expected: { refusal: 'a <dict> holds a <string> without a <key> (line 4, column 7)' },
  },
  {
    name: 'a key in an array',
    input: inPlist('<dict><key>a</key><array><key>b</key></array></dict>'),
    expected: { refusal: 'a <key> stands outside a <dict> (line 4, column 26)' },
  },
  {
    name: 'an end tag that does not match',
    input: inPlist('<dict>\n  <key>a</key>\n  <string>b</dict>'),
    expected: { refusal: 'it is not well-formed XML (line 6, column 12: the <string> opened at line 6, column 3 ' +
      'is closed by </dict>)' },
  },
  {
    name: 'a document that stops inside a value',
    input: HEAD + '<plist><dict><key>a</key><string>b',
    expected: { refusal: 'it is not well-formed XML (line 3, column 35: the text ends inside the <string> ' +
      'opened at line 3, column 26)' },
  },
  {
    name: 'an ampersand that begins no reference',
    input: inPlist('<dict><key>a</key><string>R&D</string></dict>'),
    expected: { refusal: 'it is not well-formed XML (line 4, column 28: "&" begins no entity or character reference)' },
  },
  {
    name: 'a character reference to a character XML does not allow',
    input: inPlist('<dict><key>a</key><string>&#0;</string></dict>'),
    expected: { refusal: 'it is not well-formed XML (line 4, column 27: the character reference "&#0;" stands for ' +
      'no character XML allows)' },
  },
  {
    name: 'a raw control character',
    input: inPlist('<dict><key>a</key><string>\u0001</string></dict>'),
    expected: { refusal: 'it is not well-formed XML (line 4, column 27: the character U+0001 is not allowed in XML)' },
  },
  {
    name: 'a column counted in characters, not in halves of surrogate pairs',
    input: inPlist('<dict><key>\u{1F600}\u{1F600}</key><foo/></dict>'),
    expected: { refusal: 'it holds the element <foo>, which a property list does not use (line 4, column 20)' },
  },
];

const cases = CASES.map(({ name, input, expected }) => ({ name, arg: { text: input }, expected }));

module.exports = { name: 'the property-list reader', page, cases };
