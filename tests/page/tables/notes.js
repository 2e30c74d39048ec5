'use strict';
// The notes below the document on Review: each note, its condition and its
// text, for the answers given, and answers that must give no note at all.
// review.test.js shows them on the step. A note that acts is { text,
// leaveOut: its button's accessible name }. Notes of one kind and text on
// several cards are one note. An argument's `opened` is the file that was
// opened: its name and the answers it gave.

function page({ opened, ...answers }) {
  return TLXDocuments.notes(answers, opened).map((note) =>
    (note.leaveOut ? { text: note.text, leaveOut: note.leaveOut.name } : note.text));
}

const OWNER_ONLY = ' A new file holding it is created readable only by its owner.';
const STORED_UNENCRYPTED =
  'the password is stored in the managed app configuration, which the device keeps unencrypted.' + OWNER_ONLY;
const PLAIN_TEXT = 'the password is stored in the file as plain text.' + OWNER_ONLY;

function leftOut(count) {
  return count === 1
    ? '1 character that a property list cannot hold is left out.'
    : `${count} characters that a property list cannot hold are left out.`;
}

function carried(label, os, origin) {
  return { text: `${label} is not offered for ${os} but is written: ${origin}.`, leaveOut: `Leave out ${label}` };
}

function restrictionsNotWritten(os) {
  return `user-restrictions (lock managed settings) was chosen for iOS and is not written: a document for ${os} ` +
    'has no place for it.';
}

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

// [case, answers, the notes in order]
const NOTES = [
  ['settings chosen for Windows, now iOS: named as Windows shows them', {
    os: 'ios',
    settings: [['enforce-tls-1-3', true], ['vpn-protocol', 'tcp'], ['enable-dco', true]],
  }, [
    carried('enforce-tls-1.3', 'iOS', 'it was chosen for another platform'),
    carried('enable-dco (Windows only)', 'iOS', 'it was chosen for Windows'),
  ]],
  ['macOS: from Windows, from iOS, from no platform; user_restrictions is not written there', {
    os: 'macos',
    settings: [['minimize_on_launch', false], ['battery-saver', true], ['user_restrictions', true],
      ['colour', 'blue'], ['captive-portal-detection', false]],
  }, [
    carried('minimize-on-launch', 'macOS', 'it was chosen for Windows'),
    carried('battery-saver', 'macOS', 'it was chosen for iOS'),
    restrictionsNotWritten('macOS'),
    carried('colour', 'macOS', 'no platform offers it'),
  ]],
  ['Windows: offered on macOS and iOS, on macOS alone', {
    os: 'windows',
    settings: [['confirmation-dialogs', 'none'], ['hide-dock-icon', true], ['user_restrictions', false]],
  }, [
    carried('confirmation-dialogs', 'Windows', 'it was chosen for another platform'),
    carried('hide-dock-icon (macOS only)', 'Windows', 'it was chosen for macOS'),
  ]],
  ['iOS: user_restrictions from an opened file with no platform chosen yet is written', {
    os: 'ios',
    settings: [['user_restrictions', true], ['seamless-tunnel', true]],
  }, [carried('seamless-tunnel', 'iOS', 'it was chosen for another platform')]],
  ['iOS: a setting as the opened file gave it names the file; one changed since was chosen', {
    os: 'ios',
    settings: [['enforce-tls-1-3', true], ['enable-dco', false], ['colour', 'blue'], ['hide-dock-icon', true]],
    opened: {
      name: 'corp.tlxc',
      answers: { os: null, settings: [['enforce-tls-1-3', true], ['enable-dco', true], ['colour', 'blue']] },
    },
  }, [
    carried('enforce-tls-1.3', 'iOS', 'it was in corp.tlxc'),
    carried('enable-dco (Windows only)', 'iOS', 'it was chosen for Windows'),
    carried('colour', 'iOS', 'no platform offers it'),
    carried('hide-dock-icon (macOS only)', 'iOS', 'it was chosen for macOS'),
  ]],

  ['proxy cards left out, by the fields that hold text, and one with no address', {
    os: 'windows',
    proxies: [
      { name: 'Office', host: '10.1.2.3', port: '8080' },
      { port: '3128', username: 'svc', password: 'secret', basicAuth: true },
      { name: 'Branch' },
      { password: 'x' },
      { port: ' 80 ', username: 'u' },
      { basicAuth: true },
      { port: '   ', username: '\u00a0' },
      {},
    ],
  }, [
    'Proxy 2 has a port, a user name and a password but no name and no address, so it is left out.',
    'Proxy 3 has no address.',
    'Proxy 4 has a password but no name and no address, so it is left out.',
    'Proxy 5 has a port and a user name but no name and no address, so it is left out.',
    'Proxy 6 has Basic auth set to Yes but no name and no address, so it is left out.',
  ]],
  ['profile cards with a name or a path alone', {
    os: 'windows',
    profiles: [{ name: 'Corp VPN' }, { path: 'C:\\profiles\\corp.tlx' }, { name: ' ', path: '\t' },
      { name: 'Full', path: 'https://vpn.example.com/full.tlx' }],
  }, ['Profile 1 has a name but no path.', 'Profile 2 has a path but no name.']],
  ['iOS: a profile with a kill switch alone is left out', {
    os: 'ios',
    profiles: [{ name: 'Corp', path: '/p/corp.tlx' }, { killSwitch: true }, { name: ' ', killSwitch: true }],
  }, ['Profiles 2 and 3 have the kill switch ticked but no name and no path, so they are left out.']],

  ['the URL / SiteTag: every reason found', {
    os: 'windows', url: ' htps://vpn corp.example.com:99999 ',
  }, ['URL / SiteTag: "htps://vpn corp.example.com:99999" is not a valid https address (the scheme "htps" ' +
    'is unknown; there is a space in the host name; port 99999 is out of range).']],
  ['the URL / SiteTag: http with port 0', { os: 'macos', url: 'http://vpn.example.com:0/' },
    ['URL / SiteTag: "http://vpn.example.com:0/" is not a valid http address (port 0 is out of range).']],
  ['the URL / SiteTag: white space in the path, a tab in the host name', {
    os: 'ios', url: 'https://vpn.exa\tmple.com/a b',
  }, ['URL / SiteTag: "https://vpn.exa\tmple.com/a b" is not a valid https address (there is white space ' +
    'in the host name; there is a space in the path).']],
  ['the URL / SiteTag: another scheme', { os: 'windows', url: 'ftp://files.example.com' },
    ['URL / SiteTag: "ftp://files.example.com" is not a valid https address (the scheme "ftp" is unknown).']],
  ['the URL / SiteTag: no host name', { os: 'windows', url: 'https:///corp' },
    ['URL / SiteTag: "https:///corp" is not a valid https address (there is no host name).']],
  ['the URL / SiteTag: a port that is no number', { os: 'windows', url: 'https://vpn.example.com:44a/' },
    ['URL / SiteTag: "https://vpn.example.com:44a/" is not a valid https address (the port "44a" is not a ' +
      'number).']],
  ['the URL / SiteTag: a host name that the URL parser refuses', { os: 'windows', url: 'https://vpn<corp>.com' },
    ['URL / SiteTag: "https://vpn<corp>.com" is not a valid https address (the host name "vpn<corp>.com" is ' +
      'not valid).']],

  ['Windows paths in a macOS document', {
    os: 'macos',
    profiles: [
      { name: 'a', path: 'C:\\profiles\\corp.tlx' },
      { name: 'b', path: 'D:/profiles/corp.tlx' },
      { name: 'c', path: '\\\\server\\share\\corp.tlx' },
      { name: 'd', path: '/Users/admin/corp.tlx' },
      { name: 'e', path: 'https://vpn.example.com/corp.tlx' },
      { name: 'f', path: 'profiles\\corp.tlx' },
      { name: 'g', path: 'C:corp.tlx' },
    ],
  }, ['Profiles 1\u20133 and 6: the path is a Windows path, but this document is for macOS. ' +
    'Profile 1: "C:\\profiles\\corp.tlx"; Profile 2: "D:/profiles/corp.tlx"; ' +
    'Profile 3: "\\\\server\\share\\corp.tlx"; Profile 6: "profiles\\corp.tlx".']],
  ['a Windows path in an iOS document', {
    os: 'ios', profiles: [{ name: 'Corp', path: ' C:\\profiles\\corp.tlx ' }],
  }, ['Profile 1: "C:\\profiles\\corp.tlx" is a Windows path, but this document is for iOS.']],

  ['passwords in the JSON document; one of spaces is no password', {
    os: 'macos',
    proxies: [{ name: 'a', host: 'h', password: 's3cret' }, { host: 'b', password: '   ' },
      { host: 'c', password: 'x' }],
  }, [`Proxies 1 and 3: ${PLAIN_TEXT}`]],
  ['iOS: a password is kept unencrypted', {
    os: 'ios',
    proxies: [{ name: 'a', host: 'h', password: 's3cret' }, { host: 'b', password: '   ' },
      { host: 'c', password: 'x' }],
  }, [`Proxies 1 and 3: ${STORED_UNENCRYPTED}`]],
  ['passwords on cards 1 to 4 and 7: one note, the run of cards as a range', {
    os: 'windows',
    proxies: [1, 2, 3, 4, 5, 6, 7].map((n) => ({ host: `p${n}`, password: n === 5 || n === 6 ? '' : `s${n}` })),
  }, [`Proxies 1\u20134 and 7: ${PLAIN_TEXT}`]],

  ['duplicate profile names, trimmed; case counts', {
    os: 'windows',
    profiles: [{ name: 'Corp', path: '/a.tlx' }, { name: 'Other', path: '/b.tlx' }, { name: ' Corp ', path: '/c.tlx' },
      { name: 'corp', path: '/d.tlx' }, { path: '/a.tlx' }, { name: 'Corp', path: '/e.tlx' }],
  }, ['Profiles 3 and 6 have the same name as Profile 1.', 'Profile 5 has a path but no name.']],
  ['duplicate proxies: the same address and the same written port', {
    os: 'windows',
    proxies: [
      { host: 'p.example.com', port: '8080' },
      { name: 'copy', host: ' p.example.com ', port: '08080' },
      { host: 'p.example.com', port: '3128' },
      { host: 'p.example.com' },
      { name: 'again', host: 'p.example.com', port: ' ' },
      { host: 'P.example.com', port: '8080' },
    ],
  }, [
    'Proxy 2 has the same address and port as Proxy 1.',
    'Proxy 5 has the same address as Proxy 4, and neither has a port.',
  ]],
  ['the same address on several cards, with and without a port; cards of one other card each', {
    os: 'macos',
    proxies: [
      { host: 'a', port: '80' }, { host: 'a', port: '80' }, { host: 'b' }, { host: 'b' }, { host: 'a', port: '80' },
      { host: 'b' }, { host: 'c', port: '80' }, { host: 'c', port: '80' },
    ],
  }, [
    'Proxies 2 and 5 have the same address and port as Proxy 1.',
    'Proxies 4 and 6 have the same address as Proxy 3, and none has a port.',
    'Proxy 8 has the same address and port as Proxy 7.',
  ]],
  ['cards left out for the same fields are one note; for other fields, another', {
    os: 'windows',
    proxies: [{ password: 'x' }, { port: '80', password: 'y' }, { password: 'z' }, { basicAuth: true },
      { basicAuth: true }, { name: 'a' }, { name: 'b' }],
    profiles: [{ name: 'p' }, { path: '/q' }, { name: 'r' }],
  }, [
    'Proxies 1 and 3 have a password but no name and no address, so they are left out.',
    'Proxy 2 has a port and a password but no name and no address, so it is left out.',
    'Proxies 4 and 5 have Basic auth set to Yes but no name and no address, so they are left out.',
    'Proxies 6 and 7 have no address.',
    'Profiles 1 and 3 have a name but no path.',
    'Profile 2 has a path but no name.',
  ]],

  ['ports outside 1 to 65535, by card position', {
    os: 'windows',
    proxies: [
      { host: 'fine', port: '8080' },
      { host: 'letters', port: '80a' },
      { host: 'proxy.example.com', port: '70000' },
      { host: 'zero', port: '0' },
      { host: 'leading zeros', port: ' 0080 ' },
      { host: 'highest', port: '65535' },
      { host: 'one over', port: '65536' },
      { host: 'lowest', port: '1' },
      { host: 'negative', port: '-1' },
      { host: 'too long to hold', port: '9007199254740993' },
    ],
  }, [
    'Proxies 2, 9 and 10: the port is not a number from 1 to 65535; it is written as text. ' +
      'Proxy 2: "80a"; Proxy 9: "-1"; Proxy 10: "9007199254740993".',
    'Proxies 3, 4 and 7: the port is not a number from 1 to 65535; it is written as a number. ' +
      'Proxy 3: "70000"; Proxy 4: "0"; Proxy 7: "65536".',
  ]],
  ['a port on one card alone reads as on its own, beside the same note on several', {
    os: 'windows',
    proxies: [{ host: 'a', port: '0' }, { host: 'b', port: 'x' }, { host: 'c', port: '0' }],
  }, [
    'Proxies 1 and 3: the port is not a number from 1 to 65535; it is written as a number. ' +
      'Proxy 1: "0"; Proxy 3: "0".',
    'Proxy 2: port "x" is not a number from 1 to 65535; it is written as text.',
  ]],
  ['iOS: characters a property list cannot hold, by card and field', {
    os: 'ios',
    url: 'corp\uffff',
    profiles: [{ name: 'Corp\u0000 VPN\ufffe', path: '/p.tlx' }, {}, { name: 'Field', path: '/p\ud800/x.tlx' }],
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
    `Profile 1, name: ${leftOut(2)}`,
    `Profile 3, path: ${leftOut(1)}`,
    `URL / SiteTag: ${leftOut(1)}`,
  ]],
  ['iOS: characters left out of one field of several cards, each card\'s count listed', {
    os: 'ios',
    proxies: [{ host: 'a\u0001\u0002' }, { host: 'b\u0003' }, { host: 'c', name: 'n\u0004' }],
  }, [
    'Proxies 1 and 2, host: characters that a property list cannot hold are left out. ' +
      'Proxy 1: 2 characters; Proxy 2: 1 character.',
    `Proxy 3, name: ${leftOut(1)}`,
  ]],
  ['a card that is left out gets no note of its fields', {
    os: 'ios',
    profiles: [{ path: ' \u00a0 ' }],
    proxies: [{ port: '80a', username: 'u\u0001', password: 'secret' }],
  }, ['Proxy 1 has a port, a user name and a password but no name and no address, so it is left out.']],

  ['every kind at once, in the order of the document', {
    os: 'ios',
    url: 'htps://vpn corp.example.com:99999',
    settings: [['enforce-tls-1-3', true], ['theme', 'dark']],
    profiles: [{ name: 'Corp', path: 'C:\\profiles\\corp.tlx' }, { name: 'Sales' }, { name: 'Corp', path: '/c.tlx' }],
    proxies: [
      { name: 'Office', host: '10.1.2.3', port: '80a', password: 's3cret' },
      { port: '3128', username: 'svc', password: 'secret' },
      { name: 'Branch', host: '10.1.2.3', port: '80a' },
      { name: 'Nowhere' },
    ],
  }, [
    carried('enforce-tls-1.3', 'iOS', 'it was chosen for another platform'),
    'Proxies 1 and 3: the port is not a number from 1 to 65535; it is written as text. ' +
      'Proxy 1: "80a"; Proxy 3: "80a".',
    `Proxy 1: ${STORED_UNENCRYPTED}`,
    'Proxy 2 has a port, a user name and a password but no name and no address, so it is left out.',
    'Proxy 3 has the same address and port as Proxy 1.',
    'Proxy 4 has no address.',
    'Profile 1: "C:\\profiles\\corp.tlx" is a Windows path, but this document is for iOS.',
    'Profile 2 has a name but no path.',
    'Profile 3 has the same name as Profile 1.',
    'URL / SiteTag: "htps://vpn corp.example.com:99999" is not a valid https address (the scheme "htps" is ' +
      'unknown; there is a space in the host name; port 99999 is out of range).',
  ]],
  ['Windows: a right-to-left override in a name and in the URL', {
    os: 'windows',
    url: 'https://good.example\u202E/evil.example',
    profiles: [{ name: 'Office \u202Eexe.ppa\u202C', path: '/p.tlx' }],
  }, [
    `Profile 1, name: holds U+202E RIGHT-TO-LEFT OVERRIDE and U+202C POP DIRECTIONAL FORMATTING, ${READS}`,
    `URL / SiteTag: holds U+202E RIGHT-TO-LEFT OVERRIDE, ${READ}`,
    'URL / SiteTag: "https://good.example\u202E/evil.example" is not a valid https address (the host name ' +
      '"good.example\u202E" is not valid).',
  ]],
  ['the same characters in one field of several cards: one note; other characters, another', {
    os: 'windows',
    profiles: [{ name: 'a\u202E', path: '/a' }, { name: 'b\u202E', path: '/b\u202E' }, { name: 'c\u200B', path: '/c' },
      { name: '\u202Ed', path: '/d' }],
  }, [
    `Profiles 1, 2 and 4, name: holds U+202E RIGHT-TO-LEFT OVERRIDE, ${READ}`,
    `Profile 2, path: holds U+202E RIGHT-TO-LEFT OVERRIDE, ${READ}`,
    `Profile 3, name: holds U+200B ZERO WIDTH SPACE, ${READ}`,
  ]],
  ['every such character, each named once in the order it comes', {
    os: 'macos', proxies: [{ host: 'h', name: EVERY_MARKED.join('') + EVERY_MARKED.join('') }],
  }, [`Proxy 1, name: holds ${EVERY_MARKED_NAMED}, ${READS}`]],
  ['iOS: in every field of a card, after the notes on what is left out', {
    os: 'ios',
    profiles: [{ name: 'a\u200Bb', path: '/p\u0001\u2066x\u2069' }],
    proxies: [{ name: 'n\u200E', host: 'h\u2060', port: '80\u200D', username: 'u\u200C', password: 'p\u200F' }],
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
  ['a setting\'s key and text from an opened file', {
    os: 'windows', settings: [['theme', 'dark\u202B'], ['timeout', '30'], ['launch-at-startup', true]],
  }, [`Settings, theme: holds U+202B RIGHT-TO-LEFT EMBEDDING, ${READ}`]],
  ['a setting whose key holds one, named with its mark', {
    os: 'windows', settings: [['x\u202Dkey', true]],
  }, [
    carried('x\u202Dkey', 'Windows', 'no platform offers it'),
    `Settings, x\u27E8U+202D\u27E9key: holds U+202D LEFT-TO-RIGHT OVERRIDE, ${READ}`,
  ]],
  ['a byte-order mark inside a text, not at its ends, which are not written', {
    os: 'windows', profiles: [{ name: '\uFEFFa\uFEFFb\uFEFF', path: '/p.tlx' }, { name: 'c', path: ' \u200B/q ' }],
  }, [
    `Profile 1, name: holds U+FEFF ZERO WIDTH NO-BREAK SPACE, ${READ}`,
    `Profile 2, path: holds U+200B ZERO WIDTH SPACE, ${READ}`,
  ]],
];

const EVERY_OS = ['windows', 'macos', 'ios'];

// [case, answers] that must give no note at all
const QUIET = [
  ...EVERY_OS.map((os) => [`${os}: nothing entered`, { os }]),
  ['an https URL with a port', { os: 'windows', url: 'https://vpn.example.com:8443/corp?x=1#a' }],
  ['an http URL in capitals, the highest port', { os: 'macos', url: 'HTTP://VPN.EXAMPLE.COM:65535' }],
  ['an IPv6 address with a port', { os: 'windows', url: 'https://[2001:db8::1]:443/' }],
  ['a SiteTag word', { os: 'ios', url: 'examplecorp' }],
  ['a host and port without a scheme', { os: 'windows', url: 'vpn corp.example.com:99999' }],
  ['a UNC path for Windows', { os: 'windows', profiles: [{ name: 'Corp', path: '\\\\server\\share\\corp.tlx' }] }],
  ['a path from "/" for Windows', { os: 'windows', profiles: [{ name: 'Corp', path: '/profiles/corp.tlx' }] }],
  ...EVERY_OS.map((os) => [`${os}: an https profile link`,
    { os, profiles: [{ name: 'Corp', path: 'https://vpn.example.com/corp.tlx' }] }]),
  ...EVERY_OS.map((os) => [`${os}: an address alone on a proxy card`, { os, proxies: [{ host: 'proxy.example.com' }] }]),
  ['settings that each platform offers', { os: 'windows', settings: [['enable-dco', true], ['timeout', '45']] }],
  ['user_restrictions, offered on iOS', { os: 'ios', settings: [['user_restrictions', true]] }],
  ['user_restrictions false, the default, for macOS', { os: 'macos', settings: [['user_restrictions', false]] }],
  ['a kill switch alone is not an answer for Windows', { os: 'windows', profiles: [{ killSwitch: true }] }],
  ['the same path under two names, the same address on two ports', {
    os: 'macos',
    profiles: [{ name: 'A', path: '/p.tlx' }, { name: 'B', path: '/p.tlx' }],
    proxies: [{ host: 'p', port: '80' }, { host: 'p', port: '8080' }, { name: 'p', host: 'q' }],
  }],
  ['iOS: paired surrogates and the characters XML holds', {
    os: 'ios', profiles: [{ name: 'Équipe \ud83d\udee1 \t &<>"\'', path: '/\u007f\u0085\ud7ff\ue000\ufffd' }],
  }],
  ['characters that change nothing of the reading', {
    os: 'windows', profiles: [{ name: 'שלום עולם \u2028 \u00AD \u180E', path: 'مرحبا' }],
  }],
  ['JSON: control characters are escaped', {
    os: 'macos', url: '\u0003x', profiles: [{ name: '\u0001\u0002', path: '/p' }], proxies: [{ host: 'a\u0001', port: '443' }],
  }],
];

const cases = [
  ...NOTES.map(([name, answers, notes]) => ({ name, arg: answers, expected: notes })),
  ...QUIET.map(([name, answers]) => ({ name: `no note: ${name}`, arg: answers, expected: [] })),
];

module.exports = { name: 'the Review notes', page, cases, EVERY_MARKED, STORED_UNENCRYPTED, leftOut };
