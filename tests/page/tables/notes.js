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
];

const cases = NOTE_CASES.map(([name, os, answers, notes]) => ({ name, arg: { os, ...answers }, expected: notes }));

module.exports = { name: 'the Review notes', page, cases, STORED_UNENCRYPTED, leftOut };
