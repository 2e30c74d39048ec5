// How a message names a character of a text and the place where it stands.
(function () {
  'use strict';

  // "U+202E": at least four hexadecimal digits, in capitals.
  function codePoint(code) {
    return 'U+' + code.toString(16).toUpperCase().padStart(4, '0');
  }

  // Line and column (from one, in characters) of an offset.
  function placeIn(text, offset) {
    const before = text.slice(0, offset);
    let line = 1;
    for (let i = before.indexOf('\n'); i >= 0; i = before.indexOf('\n', i + 1)) line += 1;
    return { line, column: Array.from(before.slice(before.lastIndexOf('\n') + 1)).length + 1 };
  }

  globalThis.TLXCharacters = Object.freeze({ codePoint, placeIn });
})();
