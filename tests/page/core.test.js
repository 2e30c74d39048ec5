'use strict';
// The documents' core without a browser: every script that index.html loads
// before the page's own, run in an empty global of ECMAScript alone, as the
// command line runs them. A stray use of the page (window, document, timers,
// TextDecoder, URL) fails here at once.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const { test } = require('node:test');

const UI = path.join(__dirname, '..', '..', 'ui');
const FACADE = 'assets/documents.js';

function coreFiles() {
  const html = fs.readFileSync(path.join(UI, 'index.html'), 'utf8');
  const scripts = [...html.matchAll(/<script src="([^"]+)"><\/script>/g)].map((found) => found[1]);
  return scripts.slice(0, scripts.indexOf(FACADE) + 1);
}

// Values made in another global, as plain values of this one.
function plain(value) {
  return JSON.parse(JSON.stringify(value));
}

// `globals`: what the engine has beyond ECMAScript.
function loadCore(globals = {}) {
  const context = vm.createContext({ ...globals });
  for (const file of coreFiles()) {
    vm.runInContext(fs.readFileSync(path.join(UI, file), 'utf8'), context, { filename: file });
  }
  return context;
}

const TLXC = JSON.stringify({
  settings: { 'enable-dco': true, 'security-level': 'legacy' },
  proxies: [{ proxy_name: 'Office', proxy_port: '0080', basic_auth: false, proxy_password: 'secret' }],
  profiles: [{ profile_name: 'Corp', profile_path: 'C:\\corp.tlx', note: 'old', profile_name_x: 1 }],
  'import-url': 'https://vpn<corp>.com',
}, null, 2);

const PLIST = [
  '<?xml version="1.0" encoding="UTF-8"?>',
  '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
  '<plist version="1.0">',
  '<dict>',
  '  <key>modifiedWhen</key>',
  '  <string>2020-01-01T00:00:00.000Z</string>',
  '  <key>profiles</key>',
  '  <array>',
  '    <dict>',
  '      <key>profile_name</key>',
  '      <string>Corp</string>',
  '      <key>profile_path</key>',
  '      <string>C:\\corp.tlx</string>',
  '      <key>kill_switch</key>',
  '      <true/>',
  '    </dict>',
  '  </array>',
  '  <key>import-url</key>',
  '  <string>https://vpn.example.com</string>',
  '  <key>import-url</key>',
  '  <string>https://vpn.example.com</string>',
  '</dict>',
  '</plist>',
  '',
].join('\n');

test('the core reads, builds, notes and compares a .tlxc with nothing of a browser', () => {
  const { TLXDocuments } = loadCore();
  const read = TLXDocuments.read(TLXC, 'macos');
  assert.deepEqual(plain(read.notKept), ['Profile 1: "note"', 'Profile 1: "profile_name_x"']);
  const built = JSON.parse(TLXDocuments.build(read.answers));
  assert.deepEqual(built.proxies,
    [{ proxy_name: 'Office', proxy_port: 80, basic_auth: false, proxy_password: 'secret' }]);
  const opened = { name: 'corp.tlxc', answers: read.answers };
  assert.deepEqual(plain(TLXDocuments.notes(read.answers, opened)).map((n) => n.text), [
    'enable-dco (Windows only) is not offered for macOS but is written: it was in corp.tlxc.',
    'Proxy 1 has no address.',
    'Proxy 1: the password is stored in the file as plain text. A new file holding it is created readable only by ' +
      'its owner.',
    'Profile 1: "C:\\corp.tlx" is a Windows path, but this document is for macOS.',
    'URL / SiteTag: "https://vpn<corp>.com" is not a valid https address (the host name "vpn<corp>.com" is not ' +
      'valid).',
  ]);
  const now = { ...read.answers, url: 'https://vpn.example.com' };
  assert.deepEqual(plain(TLXDocuments.changes(read.answers, now)),
    ['import-url: https://vpn<corp>.com \u2192 https://vpn.example.com']);
  assert.equal(TLXDocuments.holdsPassword(read.answers), true);
  assert.equal(TLXDocuments.couldNotOpen('a.tlxc', 'it is empty'), 'Could not open a.tlxc: it is empty.');
  assert.equal(TLXDocuments.notKeptHeading('a.tlxc'), 'Not kept from a.tlxc:');
  assert.throws(() => TLXDocuments.read('{"a":', null), { message: /^it is not valid JSON \(line 1, column 6: / });
});

test('the core reads, builds and notes a .plist with nothing of a browser', () => {
  const { TLXDocuments } = loadCore();
  const read = TLXDocuments.read(PLIST, null);
  assert.equal(read.answers.os, 'ios');
  assert.deepEqual(plain(read.notKept), ['import-url given twice; the last value is kept']);
  const built = TLXDocuments.build(read.answers);
  assert.equal(built.replace(/<string>[0-9T:.Z-]+<\/string>/, '<string>2020-01-01T00:00:00.000Z</string>'),
    PLIST.replace(/ {2}<key>import-url<\/key>\n {2}<string>[^<]*<\/string>\n/, ''));
  assert.deepEqual(plain(TLXDocuments.notes(read.answers)).map((n) => n.text),
    ['Profile 1: "C:\\corp.tlx" is a Windows path, but this document is for iOS.']);
});

// Without the engine's URL parser the core decides on a host by itself; it
// must say what the page says with one.
const ADDRESSES = [
  'https://vpn.example.com', 'HTTP://VPN.EXAMPLE.COM:65535', 'https://vpn<corp>.com', 'https://good.example\u202E/x',
  'https://[2001:db8::1]:443/', 'https://[::ffff:1.2.3.4]/', 'https://[2001:db8::1::2]/', 'https://[12345::]/',
  'https://999.1.1.1', 'https://1.2.3.4', 'https://0x7f.1', 'https://1.2.3.4.5', 'https://a.b.1',
  'https://b\u00FCcher.example', 'https://xn--bcher-kva.example', 'https://ex%41mple.com', 'https://a%3Cb.com',
  'https://e\u200Bx.com', 'https://\uFF1Cx.com', 'https://vpn\\corp', 'https://user:pw@vpn.example.com:8443',
  'https://a|b.com', 'https://a^b.com', 'https://vpn.example.com.', 'https://%zz.com',
];

test('a host name is judged alike with and without the engine\'s URL parser', () => {
  const bare = loadCore().TLXDocuments;
  const withParser = loadCore({ URL }).TLXDocuments;
  const notes = (documents, url) => plain(documents.notes({ os: 'windows', url })).map((n) => n.text);
  for (const url of ADDRESSES) assert.deepEqual(notes(bare, url), notes(withParser, url), url);
});

// Each field of the answers changed from a fresh page's: a text to "x", a
// flag to true, a card list's first card field by field, a setting chosen.
function changedAnswers(TLXAnswers) {
  const fresh = TLXAnswers.emptyAnswers();
  const changed = [];
  const other = (value) => (typeof value === 'boolean' ? !value : 'x');
  for (const field of TLXAnswers.VALUES) changed.push([field, { ...fresh, [field]: other(fresh[field]) }]);
  for (const list of TLXAnswers.CARD_LISTS) {
    for (const [field, value] of Object.entries(fresh[list][0])) {
      const answers = TLXAnswers.emptyAnswers();
      answers[list][0][field] = other(value);
      changed.push([list + '.' + field, answers]);
    }
  }
  changed.push(['settings', { ...fresh, settings: new Map([['theme', 'dark']]) }]);
  return changed;
}

test('the answers\' model: every field is a change and an answer entered; the settings\' order is none', () => {
  const { TLXAnswers } = loadCore();
  const { emptyAnswers, meaningText, hasEntered, toPlain, fromPlain } = TLXAnswers;
  const fresh = meaningText(emptyAnswers());
  for (const [field, answers] of changedAnswers(TLXAnswers)) {
    assert.notEqual(meaningText(answers), fresh, field);
    assert.equal(hasEntered(answers), field !== 'os', field);
    assert.equal(meaningText(fromPlain(JSON.parse(JSON.stringify(toPlain(answers))))), meaningText(answers), field);
  }
  const settings = (pairs) => meaningText({ ...emptyAnswers(), settings: new Map(pairs) });
  assert.equal(settings([['a', true], ['b', 'x']]), settings([['b', 'x'], ['a', true]]));
  assert.deepEqual(plain(fromPlain({ proxies: [{ host: 'h' }] }).proxies),
    [{ name: '', host: 'h', port: '', basicAuth: false, username: '', password: '' }]);
});
