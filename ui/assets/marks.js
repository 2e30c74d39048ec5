// Characters that change how a text reads without showing themselves: the
// bidirectional controls, which reorder what follows them, and the invisible
// marks. Review draws each as a visible mark instead, and names it in a note;
// the document keeps them as they are.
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

  const MARKED = /[\u061C\u200B-\u200F\u202A-\u202E\u2060\u2066-\u2069\uFEFF]/g;

  function codeOf(character) {
    return 'U+' + character.charCodeAt(0).toString(16).toUpperCase().padStart(4, '0');
  }

  // The mark shows in place of the character through generated content, and
  // a screen reader reads it as an image of that name; the character itself
  // stays in the element, so the text content is still the document, but it
  // is not laid out and so cannot reorder anything.
  function markOf(label) {
    const mark = document.createElement('span');
    mark.className = 'text-mark';
    mark.dataset.mark = '\u27E8' + label + '\u27E9';
    mark.setAttribute('role', 'img');
    mark.setAttribute('aria-label', mark.dataset.mark);
    return mark;
  }

  function hiddenRun(characters) {
    const hidden = document.createElement('span');
    hidden.className = 'text-mark-character';
    hidden.textContent = characters;
    return hidden;
  }

  function markElement(character) {
    const mark = markOf(codeOf(character));
    mark.appendChild(hiddenRun(character));
    return mark;
  }

  // Marks drawn of one text: a text of 200,000 of them made as many
  // elements and froze the page. Past these, the characters are still kept
  // out of the layout, each run of them in one element, and one mark says
  // how many more there are.
  const MARKS_DRAWN = 1000;
  const MARKED_RUN = new RegExp(MARKED.source + '+', 'g');

  // The rest of a text past its last drawn mark: its plain runs as text,
  // the marked ones hidden.
  function drawUnmarked(text, nodes) {
    let at = 0;
    let count = 0;
    for (const found of text.matchAll(MARKED_RUN)) {
      if (found.index > at) nodes.push(document.createTextNode(text.slice(at, found.index)));
      nodes.push(hiddenRun(found[0]));
      count += found[0].length;
      at = found.index + found[0].length;
    }
    if (at < text.length) nodes.push(document.createTextNode(text.slice(at)));
    return count;
  }

  // The nodes that show `text` with every such character as a mark, up to
  // the first MARKS_DRAWN.
  function draw(text) {
    const nodes = [];
    let at = 0;
    let drawn = 0;
    for (const found of text.matchAll(MARKED)) {
      if (drawn === MARKS_DRAWN) {
        const rest = [];
        const count = drawUnmarked(text.slice(found.index), rest);
        nodes.push(markOf(TLXLists.moreText(count)));
        return nodes.concat(rest);
      }
      if (found.index > at) nodes.push(document.createTextNode(text.slice(at, found.index)));
      nodes.push(markElement(found[0]));
      drawn += 1;
      at = found.index + 1;
    }
    if (at < text.length || nodes.length === 0) nodes.push(document.createTextNode(text.slice(at)));
    return nodes;
  }

  // The text with each such character written out as its mark, for a note
  // that has to name a text holding one.
  function spelled(text) {
    return String(text).replace(MARKED, (character) => '\u27E8' + codeOf(character) + '\u27E9');
  }

  function listed(names) {
    if (names.length === 1) return names[0];
    return names.slice(0, -1).join(', ') + ' and ' + names[names.length - 1];
  }

  // The note on a text that holds such characters, each named once in the
  // order they come; null for a text without any.
  function note(label, text) {
    const found = [...new Set(String(text).match(MARKED) || [])];
    if (found.length === 0) return null;
    const names = found.map((character) => codeOf(character) + ' ' + NAMES.get(character.charCodeAt(0)));
    return label + ': holds ' + listed(names) + ', which ' + (found.length === 1 ? 'makes' : 'make') +
      ' it read differently; it is written as it is.';
  }

  window.TLXMarks = Object.freeze({ draw, note, spelled });
})();
