// A card's texts as the documents write them: the builder and the Review
// notes both read them here, so a note cannot speak of a text that the
// document does not hold.
(function () {
  'use strict';

  function trimmed(text) {
    return String(text).trim();
  }

  // Digit-only ports become numbers; a run of digits too long to hold exactly
  // stays text rather than being written as a rounded number.
  function portValue(text) {
    if (/^[0-9]+$/.test(text)) {
      const number = Number(text);
      if (Number.isSafeInteger(number)) return number;
    }
    return text;
  }

  // The trimmed texts of a profile card; null for a card that the document
  // leaves out, one with neither a name nor a path.
  function profileTexts(record) {
    const texts = { name: trimmed(record.name), path: trimmed(record.path) };
    return texts.name || texts.path ? texts : null;
  }

  // Likewise for a proxy card, left out with neither a name nor a host.
  function proxyTexts(record) {
    const texts = {
      name: trimmed(record.name),
      host: trimmed(record.host),
      port: trimmed(record.port),
      username: trimmed(record.username),
      password: trimmed(record.password),
    };
    return texts.name || texts.host ? texts : null;
  }

  globalThis.TLXCards = Object.freeze({ trimmed, portValue, profileTexts, proxyTexts });
})();
