'use strict';
// Whatever is typed or pasted into the iOS wizard, the managed app
// configuration is a property list that other readers accept, holding every
// answer but the characters that XML cannot hold. Random texts from a fixed
// seed, so that a failure comes back the same on every run.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const { documentValues, seededRandom } = require('./support/answers');
const { readPlistsEverywhere } = require('./support/documents');

const w = require('./support/wizard');

const browser = useBrowser();

const SEED = 0x5eed1e55;
const CASES = 300;

function randomSource(seed) {
  const next = seededRandom(seed);
  const below = (n) => Math.floor(next() * n);
  return { below, pick: (list) => list[below(list.length)], chance: (p) => next() < p };
}

const SPACES = [' ', '\t', '\u000b', '\u000c', '\u00a0', '\u2003', '\u3000', '\ufeff', '\u2028', '\u2029'];

// Each pool gives one UTF-16 string: a character, or half of a pair.
const POOLS = [
  (r) => String.fromCharCode(0x20 + r.below(0x5f)), // printable ASCII, & < > " ' among it
  (r) => String.fromCharCode(r.below(0x20)), // C0 controls, tab, line feed and carriage return among them
  (r) => r.pick(SPACES),
  (r) => String.fromCharCode(0x80 + r.below(0xff80)), // anywhere in the BMP, surrogates included
  (r) => String.fromCharCode(0xd800 + r.below(0x800)), // a surrogate on its own
  (r) => r.pick(['\ufffe', '\uffff', '\ufffd', '\ud7ff', '\ue000', '\u007f', '\u0085']),
  (r) => String.fromCodePoint(0x10000 + r.below(0x100000)), // astral, as a pair
  (r) => String.fromCharCode(0x30 + r.below(10)),
];

function randomText(r) {
  if (r.chance(0.2)) return '';
  let text = '';
  for (let n = r.below(12); n > 0; n -= 1) text += r.pick(POOLS)(r);
  return text;
}

// Some ports are digits only, with spaces about them, to be written as numbers.
function randomPort(r) {
  if (!r.chance(0.3)) return randomText(r);
  let digits = '';
  for (let n = 1 + r.below(6); n > 0; n -= 1) digits += String(r.below(10));
  return (r.chance(0.5) ? r.pick(SPACES) : '') + digits + (r.chance(0.5) ? r.pick(SPACES) : '');
}

function randomCase(r) {
  const cards = (make) => Array.from({ length: 1 + r.below(3) }, make);
  return {
    url: randomText(r),
    profiles: cards(() => ({ name: randomText(r), path: randomText(r), killSwitch: r.chance(0.5) })),
    proxies: cards(() => ({
      name: randomText(r), host: randomText(r), port: randomPort(r), username: randomText(r),
      password: randomText(r), basicAuth: r.chance(0.5),
    })),
  };
}

// XML 1.0's Char production, code point by code point.
function xmlHolds(codePoint) {
  return codePoint === 0x9 || codePoint === 0xa || codePoint === 0xd ||
    (codePoint >= 0x20 && codePoint <= 0xd7ff) || (codePoint >= 0xe000 && codePoint <= 0xfffd) ||
    (codePoint >= 0x10000 && codePoint <= 0x10ffff);
}

function holdable(text) {
  return Array.from(text).filter((character) => xmlHolds(character.codePointAt(0))).join('');
}

// Every text of a document value less what XML cannot hold; members and
// numbers stay as they are.
function holdableTexts(value) {
  if (typeof value === 'string') return holdable(value);
  if (Array.isArray(value)) return value.map(holdableTexts);
  if (value !== null && typeof value === 'object') {
    return Object.fromEntries(Object.entries(value).map(([key, member]) => [key, holdableTexts(member)]));
  }
  return value;
}

// The document that the answers call for (texts trimmed before anything is
// left out), without its time stamp.
function expectedDocument(held) {
  const { modifiedWhen, ...doc } = documentValues({ ...held, settings: [] }, 'ios');
  return holdableTexts(doc);
}

test(`${CASES} random iOS configurations are property lists holding every answer`, async (t) => {
  const r = randomSource(SEED);
  const cases = Array.from({ length: CASES }, () => randomCase(r));
  const page = await browser.open(t);
  const entered = await w.enterEach(page, cases.map((c, index) => ({ ...c, os: index === 0 ? 'ios' : undefined })));

  const texts = entered.map(({ text }) => text);
  entered.forEach(({ held, text }, index) => {
    assert.ok(text.isWellFormed() && holdable(text) === text,
      `case ${index}: ${JSON.stringify(held)}\nholds what XML cannot:\n${JSON.stringify(text)}`);
  });
  const read = readPlistsEverywhere(texts);
  entered.forEach(({ held }, index) => {
    const which = `case ${index}: ${JSON.stringify(held)}\n${texts[index]}`;
    assert.equal(read[index].error, undefined, which);
    const { modifiedWhen, ...doc } = read[index].plistlib;
    assert.match(modifiedWhen, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/, which);
    assert.deepEqual(doc, expectedDocument(held), which);
    assert.deepEqual(read[index].plistutil, read[index].plistlib, which);
  });

  // The random cases do reach what they are meant to.
  const held = entered.map((entry) => entry.held);
  const fields = held.flatMap(({ url, profiles, proxies }) => [url,
    ...profiles.flatMap((p) => [p.name, p.path]),
    ...proxies.flatMap((p) => [p.name, p.host, p.port, p.username, p.password])]);
  const proxies = held.flatMap((h) => h.proxies);
  const profiles = held.flatMap((h) => h.profiles);
  const REACHED = [
    ['a lone surrogate', fields.some((text) => !text.isWellFormed())],
    ['U+FFFE or U+FFFF', fields.some((text) => /[\ufffe\uffff]/.test(text))],
    ['a control character that XML cannot hold', fields.some((text) => /[\u0000-\u0008\u000e-\u001f]/.test(text))],
    ['an astral character', fields.some((text) => /[\ud800-\udbff][\udc00-\udfff]/.test(text))],
    ['a digit-only port', proxies.some((p) => /^[0-9]+$/.test(p.port.trim()))],
    ['a proxy card that is skipped', proxies.some((p) => !p.name.trim() && !p.host.trim())],
    ['a profile card that is skipped', profiles.some((p) => !p.name.trim() && !p.path.trim())],
  ];
  for (const [what, reached] of REACHED) assert.ok(reached, `no case holds ${what}`);
});
