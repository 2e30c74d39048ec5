'use strict';
// The readers: what an opened text puts into the answers (and so into the
// next document), which places it leaves out, which platform it opens as,
// and which texts are refused outright. The Chromium tests in
// open-reading.test.js open the same cases through the wizard.
const assert = require('node:assert/strict');
const { parseDocument } = require('../support/documents');
const { plist } = require('../support/expected');

// Reads the text as opening does and builds the document of what was read,
// when a platform is known.
function page({ text, chosen }) {
  let read;
  try {
    read = TLXDocuments.read(text, chosen);
  } catch (error) {
    return { refused: error.message };
  }
  const { answers, notKept } = read;
  return { os: answers.os, document: answers.os === null ? null : TLXDocuments.build(answers), notKept };
}

// A property list around the given body lines, as [spaces, text].
function appConfig(lines) {
  return plist([[0, '<dict>'], ...lines.map((line) => [2, line]), [0, '</dict>']]);
}


// Each case opens `text` as `file` (after choosing `chosen`, if given) and
// expects the status, the platform (`os`, else the chosen one), the document
// of what was read (without its time stamp) and the places listed as not kept.
const READING_CASES = [
  {
    name: 'a hand-edited file with members the wizard does not know',
    file: 'edited.tlxc',
    chosen: 'windows',
    text: JSON.stringify({
      comment: 'edited by hand',
      settings: { theme: 'dark', 'x-beta': true },
      profiles: [{ profile_name: 'A' }, { profile_name: 'B' }, { profile_name: 'C', note: 'old' }],
      'import-url': 'examplecorp',
    }),
    status: 'Opened edited.tlxc. Not kept from edited.tlxc: "comment"; Profile 3: "note"',
    doc: {
      settings: { theme: 'dark', 'x-beta': true },
      profiles: [{ profile_name: 'A' }, { profile_name: 'B' }, { profile_name: 'C' }],
      'import-url': 'examplecorp',
    },
    notKept: ['"comment"', 'Profile 3: "note"'],
  },
  {
    name: 'values of types the documents do not use there',
    file: 'types.tlxc',
    chosen: 'macos',
    text: JSON.stringify({
      settings: { timeout: 45, theme: null, 'block-ipv6': 'yes', user_restrictions: true },
      proxies: [
        { proxy_host: 'p1', basic_auth: 'yes', proxy_port: -1 },
        'p2',
        { proxy_host: 'p3', proxy_port: 80.5, proxy_name: 7 },
        { proxy_host: 'p4', proxy_port: 12345678901234567890 },
      ],
      profiles: { profile_name: 'not a list' },
      'import-url': ['a'],
      user_restrictions: { all: true },
      modifiedWhen: '2026-05-06T07:08:09.010Z',
    }),
    // The status names the first ten; the list on Review names all.
    status: 'Opened types.tlxc. Not kept from types.tlxc: settings: "timeout"; settings: "theme"; ' +
      'settings: "user_restrictions"; Proxy 1: "basic_auth"; Proxy 1: "proxy_port"; Proxy 2; ' +
      'Proxy 3: "proxy_port"; Proxy 3: "proxy_name"; Proxy 4: "proxy_port"; "profiles"; \u2026 and 3 more',
    doc: {
      settings: { 'block-ipv6': 'yes' },
      proxies: [{ proxy_host: 'p1', basic_auth: false }, { proxy_host: 'p3', basic_auth: false },
        { proxy_host: 'p4', basic_auth: false }],
    },
    notKept: ['settings: "timeout"', 'settings: "theme"', 'settings: "user_restrictions"',
      'Proxy 1: "basic_auth"', 'Proxy 1: "proxy_port"', 'Proxy 2', 'Proxy 3: "proxy_port"',
      'Proxy 3: "proxy_name"', 'Proxy 4: "proxy_port"', '"profiles"', '"import-url"',
      '"user_restrictions"', '"modifiedWhen"'],
  },
  {
    name: 'numbers as texts and texts as numbers',
    file: 'numbers.tlxc',
    chosen: 'windows',
    text: JSON.stringify({
      settings: { 'seamless-tunnel': 'true', timeout: '45', 'launch-at-startup': false },
      proxies: [{ proxy_name: 'a', proxy_port: '0080' }, { proxy_name: 'b', proxy_port: 8080 },
        { proxy_name: 'c', proxy_port: ' 80a ' }],
    }),
    status: 'Opened numbers.tlxc. Not kept from numbers.tlxc: Proxy 3, port: the spaces around it are not kept',
    doc: {
      settings: { 'seamless-tunnel': 'true', timeout: '45', 'launch-at-startup': false },
      proxies: [{ proxy_name: 'a', proxy_port: 80, basic_auth: false },
        { proxy_name: 'b', proxy_port: 8080, basic_auth: false },
        { proxy_name: 'c', proxy_port: '80a', basic_auth: false }],
    },
    notKept: ['Proxy 3, port: the spaces around it are not kept'],
  },
  {
    name: 'a kill switch in a global config file',
    file: 'kill.tlxc',
    chosen: 'windows',
    text: '{"profiles": [{"profile_name": "a", "kill_switch": true}]}',
    status: 'Opened kill.tlxc. Not kept from kill.tlxc: Profile 1: "kill_switch"',
    doc: { profiles: [{ profile_name: 'a' }] },
    notKept: ['Profile 1: "kill_switch"'],
  },
  {
    name: 'a managed app config with a date, a real number, data and extra restrictions',
    file: 'phones.plist',
    chosen: 'windows',
    text: appConfig([
      '<key>modifiedWhen</key>', '<date>2026-01-01T00:00:00Z</date>',
      '<key>settings</key>',
      '<dict><key>theme</key><string>dark</string><key>timeout</key><integer>45</integer></dict>',
      '<key>user_restrictions</key>', '<dict><key>all</key><true/><key>apps</key><true/></dict>',
      '<key>proxies</key>',
      '<array><dict><key>proxy_host</key><string>h</string><key>proxy_port</key><integer>3128</integer>' +
        '<key>basic_auth</key><true/></dict>' +
        '<dict><key>proxy_host</key><string>r</string><key>proxy_port</key><real>80.5</real></dict></array>',
      '<key>profiles</key>',
      '<array><dict><key>profile_name</key><string>Corp &amp; Co</string>' +
        '<key>kill_switch</key><true/></dict></array>',
      '<key>import-url</key>', '<string>examplecorp</string>',
      '<key>extra</key>', '<data>AAAA</data>',
    ]),
    status: 'Opened phones.plist. Not kept from phones.plist: "modifiedWhen"; settings: "timeout"; ' +
      'user_restrictions: "apps"; Proxy 2: "proxy_port"; "extra"',
    os: 'ios',
    doc: {
      settings: { theme: 'dark' },
      user_restrictions: { all: true },
      proxies: [{ proxy_host: 'h', proxy_port: 3128, basic_auth: true }, { proxy_host: 'r', basic_auth: false }],
      profiles: [{ profile_name: 'Corp & Co', kill_switch: true }],
      'import-url': 'examplecorp',
    },
    notKept: ['"modifiedWhen"', 'settings: "timeout"', 'user_restrictions: "apps"', 'Proxy 2: "proxy_port"',
      '"extra"'],
  },
  {
    name: 'empty lists and empty cards',
    file: 'empty.plist',
    text: appConfig(['<key>proxies</key>', '<array/>', '<key>profiles</key>', '<array><dict/></array>',
      '<key>user_restrictions</key>', '<dict><key>all</key><false/></dict>']),
    status: 'Opened empty.plist. Not kept from empty.plist: ' +
      'user_restrictions: "all" is false, which is the default and not written',
    os: 'ios',
    doc: {},
    notKept: ['user_restrictions: "all" is false, which is the default and not written'],
  },
];

// Which platform a global config file opens as: [case, chosen before, settings, platform].
const PLATFORM_CASES = [
  ['a macOS-only key, nothing chosen', null, { 'hide-dock-icon': true }, 'macos'],
  ['a Windows-only key, iOS chosen', 'ios', { 'enable-dco': true, theme: 'dark' }, 'windows'],
  ['a Windows-only key, macOS chosen', 'macos', { 'enable-dco': true }, 'macos'],
  ['keys of both, Windows chosen', 'windows', { 'enable-dco': true, 'hide-dock-icon': true }, 'windows'],
  ['keys of both, nothing chosen', null, { 'enable-dco': true, 'hide-dock-icon': true }, null],
  ['shared and iOS keys only, iOS chosen', 'ios', { theme: 'dark', 'battery-saver': true }, null],
  ['no settings, nothing chosen', null, undefined, null],
];


// [file, text, reason]; the tables of the property-list reader, of hostile
// files and of JSON faults hold many more.
const REFUSED = [
  ['notes.tlxc', 'name = value', 'it is not valid JSON (line 1, column 1: a value was expected)'],
  ['list.tlxc', '[{"settings": {}}]', 'its top level is an array, not an object'],
  ['quoted.tlxc', '"text"', 'its top level is a string, not an object'],
  ['null.tlxc', 'null', 'its top level is null, not an object'],
  ['empty.tlxc', '', 'it is empty'],
  ['blank.plist', ' \n\t ', 'it is empty'],
  ['broken.plist', '<plist><dict>',
    'it is not well-formed XML (line 1, column 14: the text ends inside the <dict> opened at line 1, column 8)'],
  ['page.plist', '<html><body/></html>', 'its root element is <html>, not <plist> (line 1, column 1)'],
  ['array.plist', '<plist version="1.0"><array/></plist>', 'its <plist> holds <array>, not <dict>'],
  ['true.plist', '<plist version="1.0"><true/></plist>', 'its <plist> holds <true>, not <dict>'],
  ['none.plist', '<plist/>', 'its <plist> holds no value (line 1, column 1)'],
  ['two.plist', '<plist><dict/><dict/></plist>', 'its <plist> holds more than one value (line 1, column 15)'],
  ['keyless.plist', '<plist><dict><string>x</string></dict></plist>',
    'a <dict> holds a <string> without a <key> (line 1, column 14)'],
  ['valueless.plist', '<plist><dict><key>settings</key></dict></plist>',
    'the <key> "settings" has no value (line 1, column 14)'],
  ['nested.plist', appConfig(['<key>proxies</key>', '<array><dict><key>proxy_host</key></dict></array>']),
    'the <key> "proxy_host" has no value (line 6, column 16)'],
  ['laughs.plist', '<!DOCTYPE plist [<!ENTITY a "b">]><plist><dict/></plist>',
    'it declares entities, which a property list does not use (line 1, column 18)'],
];

const cases = [];

for (const c of READING_CASES) {
  const os = c.os || c.chosen;
  cases.push({
    name: `reading ${c.name}`,
    arg: { text: c.text, chosen: c.chosen || null },
    check: (answer) => {
      assert.equal(answer.os, os);
      assert.deepEqual(answer.notKept, c.notKept);
      const { modifiedWhen, ...doc } = parseDocument(answer.document, os);
      assert.equal(modifiedWhen === undefined, os !== 'ios');
      assert.deepEqual(doc, c.doc);
    },
  });
}

for (const [name, chosen, settings, os] of PLATFORM_CASES) {
  const doc = settings ? { settings, 'import-url': 'x' } : { 'import-url': 'x' };
  cases.push({
    name: `a global config file with ${name} opens as ${os || 'no platform'}`,
    arg: { text: JSON.stringify(doc), chosen },
    check: (answer) => {
      assert.equal(answer.os, os);
      assert.deepEqual(answer.notKept, []);
      if (os) assert.deepEqual(JSON.parse(answer.document), doc);
    },
  });
}

for (const [file, text, reason] of REFUSED) {
  cases.push({ name: `${file} is refused: ${reason}`, arg: { text }, expected: { refused: reason } });
}

module.exports = {
  name: 'the readers', page, cases, appConfig, PLATFORM_CASES, READING_CASES, REFUSED,
};
