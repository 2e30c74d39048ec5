// Characters that change how a text reads without showing themselves: the
// bidirectional controls, which reorder what follows them, and the invisible
// marks. Review draws each as a visible mark instead (marked-text.js), and
// names it in a note; the document keeps them as they are.
(function () {
  'use strict';

  // The bidirectional controls are Unicode's Bidi_Control set.
  const NAMES = new Map([
    [0x061c, 'ARABIC LETTER MARK'],
    [0x200b, 'ZERO WIDTH SPACE'],
    [0x200c, 'ZERO WIDTH NON-JOINER'],
    [0x200d, 'ZERO WIDTH JOINER'],
    [0x200e, 'LEFT-TO-RIGHT MARK'],
    [0x200f, 'RIGHT-TO-LEFT MARK'],
    [0x202a, 'LEFT-TO-RIGHT EMBEDDING'],
    [0x202b, 'RIGHT-TO-LEFT EMBEDDING'],
    [0x202c, 'POP DIRECTIONAL FORMATTING'],
    [0x202d, 'LEFT-TO-RIGHT OVERRIDE'],
    [0x202e, 'RIGHT-TO-LEFT OVERRIDE'],
    [0x2060, 'WORD JOINER'],
    [0x2066, 'LEFT-TO-RIGHT ISOLATE'],
    [0x2067, 'RIGHT-TO-LEFT ISOLATE'],
    [0x2068, 'FIRST STRONG ISOLATE'],
    [0x2069, 'POP DIRECTIONAL ISOLATE'],
    [0xfeff, 'ZERO WIDTH NO-BREAK SPACE'],
  ]);

  // One of them, as a pattern's source.
  const MARKED_SOURCE = '[\\u061C\\u200B-\\u200F\\u202A-\\u202E\\u2060\\u2066-\\u2069\\uFEFF]';
  const MARKED = new RegExp(MARKED_SOURCE, 'g');

  function codeOf(character) {
    return TLXCharacters.codePoint(character.charCodeAt(0));
  }

  // The text with each such character written out as its mark, for a note
  // that has to name a text holding one.
  function spelled(text) {
    return String(text).replace(MARKED, (character) => '\u27E8' + codeOf(character) + '\u27E9');
  }

  // The note on a text that holds such characters, each named once in the
  // order they come; null for a text without any.
  function note(label, text) {
    const found = [...new Set(String(text).match(MARKED) || [])];
    if (found.length === 0) return null;
    const names = found.map((character) => codeOf(character) + ' ' + NAMES.get(character.charCodeAt(0)));
    return label + ': holds ' + TLXLists.listed(names) + ', which ' + (found.length === 1 ? 'makes' : 'make') +
      ' it read differently; it is written as it is.';
  }

  globalThis.TLXMarks = Object.freeze({ MARKED_SOURCE, codeOf, note, spelled });
})();
