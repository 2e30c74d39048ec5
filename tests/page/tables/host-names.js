'use strict';
// A host name judged without the engine's URL parser, as the core judges it
// in an engine that has none, says what that parser says: the note on the
// URL / SiteTag is the same with it and without it. The engines part on a
// few hosts (Chromium takes "xn--a.com" and "a%20b.com", which the others
// refuse); the cases are those they agree on.
const assert = require('node:assert/strict');

function page({ url }) {
  const notes = () => TLXDocuments.notes({ os: 'windows', url }).map((note) => note.text);
  const parser = globalThis.URL;
  const withParser = notes();
  globalThis.URL = undefined;
  try {
    return { withParser, alone: notes() };
  } finally {
    globalThis.URL = parser;
  }
}

const HOSTS = [
  ['a name in ASCII', 'vpn.example.com'], ['capitals and the highest port', 'VPN.EXAMPLE.COM:65535'],
  ['a character no host holds', 'vpn<corp>.com'], ['a bar', 'a|b.com'], ['a caret', 'a^b.com'],
  ['a final dot', 'vpn.example.com.'], ['a user and a port', 'user:pw@vpn.example.com:8443'],
  ['a backslash that ends the host', 'vpn\\corp'],
  ['an IPv4 address', '192.0.2.1'], ['an IPv4 part out of range', '999.1.1.1'], ['five IPv4 parts', '1.2.3.4.5'],
  ['an IPv4 address in hexadecimal', '0x7f.1'], ['a name that ends in a number', 'a.b.1'],
  ['an octal part that is none', 'a.09'],
  ['an IPv6 address', '[2001:db8::1]:443'], ['IPv4 inside IPv6', '[::ffff:192.0.2.1]'],
  ['two "::"', '[2001:db8::1::2]'], ['an IPv6 group too long', '[12345::]'],
  ['escaped letters', 'ex%41mple.com'], ['an escaped "<"', 'a%3Cb.com'], ['a broken escape', '%zz.com'],
  ['letters beyond ASCII', 'b\u00FCcher.example'], ['their ASCII form', 'xn--bcher-kva.example'],
  ['fullwidth letters', '\uFF56\uFF50\uFF4E.example'],
  ['a fullwidth "<"', '\uFF1Cx.com'], ['a right-to-left override', 'good.example\u202E'],
  ['a zero-width space, dropped', 'e\u200Bx.com'], ['a Hangul letter', '\u314E.com'],
  ['a mark first', '\u0300a.com'], ['Hebrew', '\u05E9\u05DC\u05D5\u05DD.example'],
  ['Hebrew and Latin in one label', '\u05D0a.example'], ['Latin and Hebrew in one label', 'a\u05D0.example'],
  ['Arabic with its digits', '\u0645\u0635\u0631\u0661.example'],
  ['a Hebrew punctuation after Latin', 'a\u05F3.example'],
];

const cases = HOSTS.map(([name, host]) => ({ name, arg: { url: 'https://' + host + '/' } }));

function check(answer) {
  assert.deepEqual(answer.alone, answer.withParser);
}

module.exports = { name: 'host names without the URL parser', page, cases, check };
