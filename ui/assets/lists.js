// Lists in words: a long one as its first items and a line that counts the
// rest (drawing every one of 150,000 items kept the page from answering for
// minutes, and nobody reads that many), a short one as "a, b and c".
(function () {
  'use strict';

  // Items of a list drawn on the page, and of one read out in the status.
  const DRAWN_ITEMS = 1000;
  const SPOKEN_ITEMS = 10;

  // Digits in groups of three, the same in every locale.
  function grouped(count) {
    return String(count).replace(/\B(?=(\d{3})+$)/g, ',');
  }

  function moreText(count) {
    return '\u2026 and ' + grouped(count) + ' more';
  }

  // "a", "a and b", "a, b and c".
  function listed(words) {
    if (words.length < 2) return words.join('');
    return words.slice(0, -1).join(', ') + ' and ' + words[words.length - 1];
  }

  // The first `limit` items and how many are left after them.
  function capped(items, limit = DRAWN_ITEMS) {
    if (items.length <= limit) return { shown: items, more: 0 };
    return { shown: items.slice(0, limit), more: items.length - limit };
  }

  // Texts as they are drawn: the first `limit`, then the count of the rest.
  function cappedTexts(texts, limit = DRAWN_ITEMS) {
    const { shown, more } = capped(texts, limit);
    return more === 0 ? shown : shown.concat(moreText(more));
  }

  globalThis.TLXLists = Object.freeze({ SPOKEN_ITEMS, grouped, listed, moreText, capped, cappedTexts });
})();
