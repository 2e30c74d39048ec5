// The answers' one model: what a fresh page holds, the plain record they are
// kept and handed on as, and how two of them compare. Every field is spelled
// in emptyAnswers alone, so a new one counts everywhere: in the copies, in
// "unsaved changes" and in whether anything was entered.
(function () {
  'use strict';

  // Cards of each list, at most: the limit of the "+" button.
  const MAX_PROFILES = 10;
  const MAX_PROXIES = 10;

  function emptyProfile() {
    return { name: '', path: '', killSwitch: false };
  }

  function emptyProxy() {
    return { name: '', host: '', port: '', basicAuth: false, username: '', password: '' };
  }

  // The answers of a fresh page. A Map keeps insertion order for every key,
  // which the documents rely on.
  function emptyAnswers() {
    return {
      os: null,
      profiles: [emptyProfile()],
      url: '',
      proxies: [emptyProxy()],
      settings: new Map(),
    };
  }

  // The fields by kind, read off the fresh answers: plain values, lists of
  // cards (with an empty card of each), and the settings map.
  function fieldsByKind() {
    const fresh = emptyAnswers();
    const fields = Object.keys(fresh);
    const cardLists = fields.filter((field) => Array.isArray(fresh[field]));
    const choices = fields.find((field) => fresh[field] instanceof Map);
    const values = fields.filter((field) => !cardLists.includes(field) && field !== choices);
    return { cardLists: Object.freeze(cardLists), choices, values: Object.freeze(values) };
  }

  const { cardLists: CARD_LISTS, choices: CHOICES, values: VALUES } = fieldsByKind();

  // An empty card of each list: { profiles, proxies }.
  function emptyCards() {
    const fresh = emptyAnswers();
    return Object.fromEntries(CARD_LISTS.map((list) => [list, fresh[list][0]]));
  }

  // The answers as plain values, in a copy that the wizard's later changes
  // leave as it is; cheaper than a structured clone of a large document's.
  function toPlain(answers) {
    const plain = { ...answers, [CHOICES]: [...answers[CHOICES]] };
    for (const list of CARD_LISTS) plain[list] = answers[list].map((record) => ({ ...record }));
    return plain;
  }

  // Answers held apart from the wizard's own, as plain values: the settings as
  // [key, value] pairs, and a card's missing fields empty.
  function fromPlain(plain) {
    const empty = emptyCards();
    const answers = { ...emptyAnswers(), ...plain, [CHOICES]: new Map(plain[CHOICES] || []) };
    for (const list of CARD_LISTS) {
      answers[list] = (plain[list] || []).map((record) => ({ ...empty[list], ...record }));
    }
    return answers;
  }

  // An opened file (or null) as the notes take it: its name and the answers
  // it gave, from their plain record.
  function openedAnswers(file) {
    return file && { name: file.name, answers: fromPlain(file.answers) };
  }

  // Equal texts for answers that mean the same: the order in which the
  // settings were chosen does not count, and neither does a choice made and
  // withdrawn again.
  function meaningText(answers) {
    const settings = Array.from(answers[CHOICES]).sort(([a], [b]) => (a < b ? -1 : Number(a > b)));
    return JSON.stringify([...VALUES.map((field) => answers[field]),
      ...CARD_LISTS.map((list) => answers[list]), settings]);
  }

  function isUntouched(list, empty) {
    return list.length === 1 && Object.keys(empty).every((field) => list[0][field] === empty[field]);
  }

  // Any answer that differs from a fresh page's. The operating system alone
  // does not count: it is one click to choose again, and every administrator
  // chooses one first, so asking then would ask nearly always.
  function hasEntered(answers) {
    const fresh = emptyAnswers();
    const empty = emptyCards();
    return VALUES.some((field) => field !== 'os' && answers[field] !== fresh[field]) ||
      answers[CHOICES].size > 0 || CARD_LISTS.some((list) => !isUntouched(answers[list], empty[list]));
  }

  globalThis.TLXAnswers = Object.freeze({
    MAX_PROFILES, MAX_PROXIES, VALUES, CARD_LISTS,
    emptyProfile, emptyProxy, emptyAnswers, emptyCards, toPlain, fromPlain, openedAnswers, meaningText,
    hasEntered,
  });
})();
