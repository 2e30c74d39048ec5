'use strict';
// The notes below the document on Review: each note, its condition and its
// text, for the answers given. review.test.js shows them on the step.

function page(answers) {
  return TLXDocuments.notes(answers);
}

function leftOut(count) {
  return count === 1
    ? '1 character that a property list cannot hold is left out.'
    : `${count} characters that a property list cannot hold are left out.`;
}

const STORED_UNENCRYPTED =
  'the password is stored in the managed app configuration, which the device keeps unencrypted.';

const READ = 'which makes it read differently; it is written as it is.';
const READS = 'which make it read differently; it is written as it is.';
const EVERY_MARKED = ['\u202A', '\u202B', '\u202C', '\u202D', '\u202E', '\u2066', '\u2067', '\u2068',
  '\u2069', '\u200B', '\u200C', '\u200D', '\u200E', '\u200F', '\u2060', '\uFEFF', '\u061C'];
const EVERY_MARKED_NAMED = 'U+202A LEFT-TO-RIGHT EMBEDDING, U+202B RIGHT-TO-LEFT EMBEDDING, ' +
  'U+202C POP DIRECTIONAL FORMATTING, U+202D LEFT-TO-RIGHT OVERRIDE, U+202E RIGHT-TO-LEFT OVERRIDE, ' +
  'U+2066 LEFT-TO-RIGHT ISOLATE, U+2067 RIGHT-TO-LEFT ISOLATE, U+2068 FIRST STRONG ISOLATE, ' +
  'U+2069 POP DIRECTIONAL ISOLATE, U+200B ZERO WIDTH SPACE, U+200C ZERO WIDTH NON-JOINER, ' +
  'U+200D ZERO WIDTH JOINER, U+200E LEFT-TO-RIGHT MARK, U+200F RIGHT-TO-LEFT MARK, U+2060 WORD JOINER, ' +
  'U+FEFF ZERO WIDTH NO-BREAK SPACE and U+061C ARABIC LETTER MARK';

// [case, platform, the answers, the notes shown]
const NOTE_CASES = [
  ['ports outside 1 to 65535, by card position', 'windows', {
    proxies: [
      { name: 'fine', port: '8080' },
      { name: 'letters', port: '80a' },
      { host: 'proxy.example.com', port: '70000' },
      { name: 'zero', port: '0' },
      { name: 'leading zeros', port: ' 0080 ' },
      { name: 'highest', port: '65535' },
      { name: 'one over', port: '65536' },
      { name: 'lowest', port: '1' },
      { name: 'negative', port: '-1' },
      { name: 'too long to hold', port: '9007199254740993' },
    ],
  }, [
    'Proxy 2: port "80a" is not a number from 1 to 65535; it is written as text.',
    'Proxy 3: port "70000" is not a number from 1 to 65535; it is written as the number 70000.',
    'Proxy 4: port "0" is not a number from 1 to 65535; it is written as the number 0.',
    'Proxy 7: port "65536" is not a number from 1 to 65535; it is written as the number 65536.',
    'Proxy 9: port "-1" is not a number from 1 to 65535; it is written as text.',
    'Proxy 10: port "9007199254740993" is not a number from 1 to 65535; it is written as text.',
  ]],
  ['iOS: a password is kept unencrypted; one of spaces is no password', 'ios', {
    proxies: [{ name: 'a', password: 's3cret' }, { host: 'b', password: '   ' }, { name: 'c', password: 'x' }],
  }, [`Proxy 1: ${STORED_UNENCRYPTED}`, `Proxy 3: ${STORED_UNENCRYPTED}`]],
  ['iOS: characters a property list cannot hold, by card and field', 'ios', {
    url: 'corp\uffff',
    profiles: [{ name: 'Corp\u0000 VPN\ufffe' }, {}, { name: 'Field', path: '/p\ud800/x.tlx' }],
    proxies: [{
      name: 'a\u0001', host: 'h\u0002\u0003st', port: '80\u0004', username: 'u\udc00', password: 'p\u001f',
    }],
  }, [
    'Proxy 1: port "80\u0004" is not a number from 1 to 65535; it is written as text.',
    `Proxy 1: ${STORED_UNENCRYPTED}`,
    `Proxy 1, name: ${leftOut(1)}`,
    `Proxy 1, host: ${leftOut(2)}`,
    `Proxy 1, port: ${leftOut(1)}`,
    `Proxy 1, username: ${leftOut(1)}`,
    `Proxy 1, password: ${leftOut(1)}`,
    'Profile 1, name: 2 characters that a property list cannot hold are left out.',
    `Profile 3, path: ${leftOut(1)}`,
    `URL / SiteTag: ${leftOut(1)}`,
  ]],
  ['iOS: paired surrogates and the characters XML holds need no note', 'ios', {
    profiles: [{ name: 'Équipe \ud83d\udee1 \t &<>"\'', path: '\u007f\u0085\ud7ff\ue000\ufffd' }],
  }, []],
  ['cards that are not written get no notes', 'ios', {
    profiles: [{ path: ' \u00a0 ' }],
    proxies: [{ port: '80a', username: 'u\u0001', password: 'secret' }],
  }, []],
  ['macOS: no password note, and control characters are escaped in JSON', 'macos', {
    url: '\u0003x',
    profiles: [{ name: '\u0001\u0002' }],
    proxies: [{ name: 'a\u0001', port: '443', password: 's3cret' }],
  }, []],
  ['Windows: a right-to-left override in a name and in the URL', 'windows', {
    url: 'https://good.example\u202E/evil.example',
    profiles: [{ name: 'Office \u202Eexe.ppa\u202C' }],
  }, [
    `Profile 1, name: holds U+202E RIGHT-TO-LEFT OVERRIDE and U+202C POP DIRECTIONAL FORMATTING, ${READS}`,
    `URL / SiteTag: holds U+202E RIGHT-TO-LEFT OVERRIDE, ${READ}`,
  ]],
  ['every such character, each named once in the order it comes', 'macos', {
    proxies: [{ host: 'h', name: EVERY_MARKED.join('') + EVERY_MARKED.join('') }],
  }, [`Proxy 1, name: holds ${EVERY_MARKED_NAMED}, ${READS}`]],
  ['iOS: in every field of a card, after the notes on what is left out', 'ios', {
    profiles: [{ name: 'a\u200Bb', path: '/p\u0001\u2066x\u2069' }],
    proxies: [{
      name: 'n\u200E', host: 'h\u2060', port: '80\u200D', username: 'u\u200C', password: 'p\u200F',
    }],
  }, [
    'Proxy 1: port "80\u200D" is not a number from 1 to 65535; it is written as text.',
    `Proxy 1: ${STORED_UNENCRYPTED}`,
    `Proxy 1, name: holds U+200E LEFT-TO-RIGHT MARK, ${READ}`,
    `Proxy 1, host: holds U+2060 WORD JOINER, ${READ}`,
    `Proxy 1, port: holds U+200D ZERO WIDTH JOINER, ${READ}`,
    `Proxy 1, username: holds U+200C ZERO WIDTH NON-JOINER, ${READ}`,
    `Proxy 1, password: holds U+200F RIGHT-TO-LEFT MARK, ${READ}`,
    `Profile 1, path: ${leftOut(1)}`,
    `Profile 1, name: holds U+200B ZERO WIDTH SPACE, ${READ}`,
    `Profile 1, path: holds U+2066 LEFT-TO-RIGHT ISOLATE and U+2069 POP DIRECTIONAL ISOLATE, ${READS}`,
  ]],
  ['a setting\'s key and text from an opened file', 'windows', {
    settings: [['theme', 'dark\u202B'], ['x\u202Dkey', true], ['timeout', '30']],
  }, [
    `Settings, theme: holds U+202B RIGHT-TO-LEFT EMBEDDING, ${READ}`,
    `Settings, x\u27E8U+202D\u27E9key: holds U+202D LEFT-TO-RIGHT OVERRIDE, ${READ}`,
  ]],
  ['a byte-order mark inside a text, not at its ends, which are not written', 'windows', {
    profiles: [{ name: '\uFEFFa\uFEFFb\uFEFF' }, { path: ' \u200B ' }],
  }, [
    `Profile 1, name: holds U+FEFF ZERO WIDTH NO-BREAK SPACE, ${READ}`,
    `Profile 2, path: holds U+200B ZERO WIDTH SPACE, ${READ}`,
  ]],
  ['characters that change nothing of the reading need no note', 'windows', {
    profiles: [{ name: 'שלום עולם \u2028 \u00AD \u180E', path: 'مرحبا' }],
  }, []],
];

const cases = NOTE_CASES.map(([name, os, answers, notes]) => ({ name, arg: { os, ...answers }, expected: notes }));

module.exports = { name: 'the Review notes', page, cases, EVERY_MARKED, STORED_UNENCRYPTED, leftOut };
