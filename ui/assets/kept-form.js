// The answers in the form that the page hands to the host to keep (keep.js),
// which holds each thing once: a card without its empty fields, the settings
// as their keys and their values, and the answers read from an opened file as
// what differs from the answers now.
(function () {
  'use strict';

  const { CARD_LISTS, VALUES } = TLXAnswers;

  // `empty` holds an empty card of each list: { profiles, proxies }.
  function packCard(record, empty) {
    const packed = {};
    for (const [field, value] of Object.entries(record)) {
      if (value !== empty[field]) packed[field] = value;
    }
    return packed;
  }

  function pack(answers, empty) {
    const packed = {};
    for (const field of VALUES) packed[field] = answers[field];
    for (const list of CARD_LISTS) packed[list] = answers[list].map((record) => packCard(record, empty[list]));
    packed.settingKeys = [...answers.settings.keys()];
    packed.settingValues = [...answers.settings.values()];
    return packed;
  }

  // The answers as plain data (settings as [key, value] pairs); a card's
  // missing fields are left for the reader to make empty.
  function unpack(packed) {
    const keys = packed.settingKeys || [];
    const values = packed.settingValues || [];
    const fresh = TLXAnswers.emptyAnswers();
    const plain = {};
    for (const field of VALUES) plain[field] = packed[field] ?? fresh[field];
    for (const list of CARD_LISTS) plain[list] = packed[list] || [];
    plain.settings = keys.map((key, index) => [key, values[index]]);
    return plain;
  }

  // Cards and [key, value] pairs hold plain values only.
  function same(a, b) {
    const fields = Object.keys(a);
    return fields.length === Object.keys(b).length && fields.every((field) => a[field] === b[field]);
  }

  // `before` as its length, how many items at its end stand at the end of
  // `now`, and, of the items in front of those, each one that differs from
  // the item at its place in `now`. One card added, removed or changed takes
  // one item or none.
  function listDifference(before, now, packItem) {
    let tail = 0;
    while (tail < before.length && tail < now.length &&
      same(before[before.length - 1 - tail], now[now.length - 1 - tail])) tail += 1;
    const changed = [];
    for (let index = 0; index < before.length - tail; index += 1) {
      if (index >= now.length || !same(before[index], now[index])) changed.push([index, packItem(before[index])]);
    }
    return { length: before.length, tail, changed };
  }

  function undoList(now, difference) {
    const changed = new Map(difference.changed);
    const { length, tail } = difference;
    return Array.from({ length }, (_, index) => {
      if (changed.has(index)) return changed.get(index);
      return index >= length - tail ? now[index - length + now.length] : now[index];
    });
  }

  // `before` (settings as pairs) as what differs from `now` (settings as a
  // Map); cards in both have every field.
  function difference(before, now, empty) {
    const packed = { settings: listDifference(before.settings, [...now.settings], (pair) => pair) };
    for (const field of VALUES) {
      if (before[field] !== now[field]) packed[field] = before[field];
    }
    for (const list of CARD_LISTS) {
      packed[list] = listDifference(before[list], now[list], (record) => packCard(record, empty[list]));
    }
    return packed;
  }

  // The answers that `difference` was made of, as plain data.
  function undo(now, packed) {
    const before = { settings: undoList([...now.settings], packed.settings) };
    for (const field of VALUES) before[field] = field in packed ? packed[field] : now[field];
    for (const list of CARD_LISTS) before[list] = undoList(now[list], packed[list]);
    return before;
  }

  // The proxy cards of a kept snapshot: those of the answers, and those of
  // an opened file's that differ from them.
  function proxyCards(snapshot) {
    const opened = snapshot.opened && snapshot.opened.answers && snapshot.opened.answers.proxies;
    return {
      answers: (snapshot.answers && snapshot.answers.proxies) || [],
      opened: ((opened && opened.changed) || []).map(([, card]) => card),
    };
  }

  // Takes each card's password out of it, as [index, password] pairs.
  function takePasswords(cards) {
    const taken = [];
    cards.forEach((card, index) => {
      if (!('password' in card)) return;
      taken.push([index, card.password]);
      delete card.password;
    });
    return taken;
  }

  // The digests of the saved answers and of those being saved are made of
  // every answer, passwords included, so they would let a password be
  // guessed: they go with the passwords.
  const DIGESTS = ['saved', 'saving'];

  // A proxy's password is a secret, which must not reach the disk: the
  // snapshot to keep holds no password, only which proxies had one
  // (`passwordsLeftOut`), and the passwords go apart, with the digests, for
  // the host to keep in memory only. `snapshot` is a new one, which this
  // changes.
  function withoutPasswords(snapshot) {
    const cards = proxyCards(snapshot);
    const passwords = { answers: takePasswords(cards.answers), opened: takePasswords(cards.opened) };
    for (const name of DIGESTS) {
      passwords[name] = snapshot[name];
      delete snapshot[name];
    }
    snapshot.passwordsLeftOut = passwords.answers.map(([index]) => index);
    return { kept: snapshot, passwords };
  }

  // Gives a kept snapshot back the passwords and digests that were taken out
  // of it; without them (the answers of the last session, read from disk),
  // the numbers of the proxies whose password was left out.
  function withPasswords(snapshot, passwords) {
    const cards = proxyCards(snapshot);
    if (!passwords) {
      const leftOut = Array.isArray(snapshot.passwordsLeftOut) ? snapshot.passwordsLeftOut : [];
      return leftOut.filter(Number.isInteger).map((index) => index + 1);
    }
    for (const list of ['answers', 'opened']) {
      for (const [index, password] of passwords[list] || []) {
        if (cards[list][index]) cards[list][index].password = password;
      }
    }
    for (const name of DIGESTS) {
      if (name in passwords) snapshot[name] = passwords[name];
    }
    return [];
  }

  window.TLXKeptForm = Object.freeze({ pack, unpack, difference, undo, withoutPasswords, withPasswords });
})();
