'use strict';
// Random sets of answers from a seed, and the document values that the
// wizard makes of them, written out independently of the page's builder.
const { PLATFORMS, settingsOf } = require('./catalogue');

// A small seeded generator (mulberry32): the same seed gives the same cases.
function seededRandom(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const FRAGMENTS = ['', ' ', '  ', 'a', 'Office', 'Corp VPN', '"', "'", '\\', 'C:\\profiles\\corp.tlx', '&', '<',
  '>', '&amp;', ']]>', '<key>', 'é', 'ü', '✓', '日本', '😀', '\u00a0', '\u3000', '\t', '\n', '/', '0080', 'yes',
  'true', '{', '}', '[', ',', ':', 'https://vpn.example.com/a?b=c&d=e'];
// Characters that a property list cannot carry as they are: XML forbids most
// control characters and reads a carriage return as a line feed.
const JSON_ONLY_FRAGMENTS = ['\r', '\u0001', '\u001f', '\u007f', '\u2028', '\ud800'];

const PORTS = ['', '8080', '0080', '80a', ' 443 ', '-1', '+80', '0', '80 80', '٤٤٣', '9007199254740991',
  '9007199254740993'];
const EXTRA_KEYS = ['x-custom', 'a b', '__proto__', 'constructor', '10', 'ключ', '&<>"', ''];
const ALL_KEYS = [...new Set(Object.keys(PLATFORMS).flatMap((os) => settingsOf(os).map((s) => s.key)))];

function randomAnswers(random, os) {
  const pick = (list) => list[Math.floor(random() * list.length)];
  const chance = (p) => random() < p;
  const fragments = PLATFORMS[os].output === 'json' ? FRAGMENTS.concat(JSON_ONLY_FRAGMENTS) : FRAGMENTS;
  const text = (p = 0.7) => {
    if (!chance(p)) return '';
    return Array.from({ length: 1 + Math.floor(random() * 5) }, () => pick(fragments)).join('');
  };
  const digits = (n) => Array.from({ length: n }, () => String(Math.floor(random() * 10))).join('');
  const port = () => (chance(0.2) ? digits(pick([1, 5, 16, 20])) : chance(0.8) ? pick(PORTS) : text());
  const count = () => 1 + Math.floor(random() * (chance(0.3) ? 14 : 4));

  if (chance(0.04)) return { url: '', profiles: [], proxies: [], settings: [] };

  const settingOptions = new Map(Object.keys(PLATFORMS).flatMap((key) =>
    settingsOf(key).map((s) => [s.key, s.options.map(([value]) => value)])));
  const keys = [...ALL_KEYS, ...EXTRA_KEYS].filter(() => chance(0.3));
  for (let i = keys.length - 1; i > 0; i -= 1) {
    const j = Math.floor(random() * (i + 1));
    [keys[i], keys[j]] = [keys[j], keys[i]];
  }
  const settings = keys.map((key) => {
    const options = settingOptions.get(key);
    if (options && chance(0.75)) return [key, pick(options)];
    return [key, chance(0.3) ? chance(0.5) : text(0.9)];
  });

  return {
    url: text(0.5),
    profiles: Array.from({ length: count() }, () => ({
      name: text(), path: text(), killSwitch: chance(0.4),
    })),
    proxies: Array.from({ length: count() }, () => ({
      name: text(), host: text(), port: port(), basicAuth: chance(0.5), username: text(0.4), password: text(0.4),
    })),
    settings,
  };
}

function portValue(text) {
  return /^[0-9]+$/.test(text) && Number.isSafeInteger(Number(text)) ? Number(text) : text;
}

// The document's values, members in the document's order; `stamp` is the
// iOS time stamp.
function documentValues(answers, os, stamp) {
  const platform = PLATFORMS[os];
  const settings = Object.create(null);
  let restricted = false;
  for (const [key, value] of answers.settings) {
    if (key === 'user_restrictions') restricted = value === true;
    else settings[key] = value;
  }
  const proxies = [];
  for (const record of answers.proxies) {
    const [name, host, port, username, password] =
      [record.name, record.host, record.port, record.username, record.password].map((s) => s.trim());
    if (!name && !host) continue;
    const entry = {};
    if (name) entry.proxy_name = name;
    if (host) entry.proxy_host = host;
    if (port) entry.proxy_port = portValue(port);
    entry.basic_auth = record.basicAuth;
    if (username) entry.proxy_username = username;
    if (password) entry.proxy_password = password;
    proxies.push(entry);
  }
  const profiles = [];
  for (const record of answers.profiles) {
    const [name, path] = [record.name.trim(), record.path.trim()];
    if (!name && !path) continue;
    const entry = {};
    if (name) entry.profile_name = name;
    if (path) entry.profile_path = path;
    if (platform.killSwitch && record.killSwitch) entry.kill_switch = true;
    profiles.push(entry);
  }
  const doc = {};
  const isPlist = platform.output === 'plist';
  if (isPlist) doc.modifiedWhen = stamp;
  if (Object.keys(settings).length > 0) doc.settings = settings;
  if (isPlist && restricted) doc.user_restrictions = { all: true };
  if (proxies.length > 0) doc.proxies = proxies;
  if (profiles.length > 0) doc.profiles = profiles;
  if (answers.url.trim()) doc['import-url'] = answers.url.trim();
  return doc;
}

module.exports = { documentValues, randomAnswers, seededRandom };
