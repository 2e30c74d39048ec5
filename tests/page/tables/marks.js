'use strict';
// How Review draws a text that holds characters which change how it reads:
// each shows as its mark, the element's text is still the document's, and
// what is drawn stays in the order it is written. The same line drawn as
// plain text (as Review drew it before) shows what the mark prevents.
const { EVERY_MARKED } = require('./notes');

// Lays the line out in a document element of Review's style and gives what
// it shows, in the order it is drawn from left to right: the characters
// drawn, and each mark as its text.
function page({ line, plainToo }) {
  function drawnInOrder(element) {
    const pieces = [];
    const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const mark = node.parentElement.closest('.text-mark');
      if (mark) {
        pieces.push({ text: mark.dataset.mark, left: mark.getBoundingClientRect().left });
        continue;
      }
      for (let i = 0; i < node.length; i += 1) {
        const range = document.createRange();
        range.setStart(node, i);
        range.setEnd(node, i + 1);
        const box = range.getBoundingClientRect();
        // An engine may give a control a box of its own, which draws nothing.
        const drawn = box.width > 0 && !/[\u200B-\u200F\u202A-\u202E\u2066-\u2069]/.test(node.data[i]);
        if (drawn) pieces.push({ text: node.data[i], left: box.left });
      }
    }
    return pieces.sort((a, b) => a.left - b.left).map((piece) => piece.text).join('');
  }
  function laidOut(fill) {
    const element = document.createElement('pre');
    element.className = 'output';
    element.style.cssText = 'position: absolute; left: 0; top: 0; width: 2000px;';
    fill(element);
    document.body.appendChild(element);
    const shown = { text: element.textContent, drawn: drawnInOrder(element) };
    element.remove();
    return shown;
  }
  const marked = laidOut((element) => element.append(...TLXMarkedText.draw(line)));
  if (!plainToo) return { text: marked.text, drawn: marked.drawn };
  const plain = laidOut((element) => { element.textContent = line; });
  return { text: marked.text, drawn: marked.drawn, plainDrawn: plain.drawn };
}

// [case, line, what it shows with its marks, what plain text shows where it
// reorders]
const LINES = [
  ['a right-to-left override in a name', '"profile_name": "Office \u202Eexe.ppa\u202C",',
    '"profile_name": "Office ⟨U+202E⟩exe.ppa⟨U+202C⟩",', '"profile_name": "Office app.exe",'],
  ['a right-to-left override in an address', '"import-url": "https://good.example\u202E/evil.example"',
    '"import-url": "https://good.example⟨U+202E⟩/evil.example"', '"import-url": "https://good.example"elpmaxe.live/'],
  ['a right-to-left isolate', '<string>a\u20671 2\u2069b</string>',
    '<string>a⟨U+2067⟩1 2⟨U+2069⟩b</string>'],
  ['a right-to-left embedding', '<key>port\u202B1 2</key>', '<key>port⟨U+202B⟩1 2</key>'],
  ['invisible marks', 'a\u200Bb\u2060c\uFEFFd\u200De', 'a⟨U+200B⟩b⟨U+2060⟩c⟨U+FEFF⟩d⟨U+200D⟩e'],
  ['every such character', `x${EVERY_MARKED.join('')}y`,
    `x${EVERY_MARKED.map((c) => `⟨U+${c.charCodeAt(0).toString(16).toUpperCase().padStart(4, '0')}⟩`).join('')}y`],
  ['none: a line is drawn as it is', '"name": "Équipe ✓"', '"name": "Équipe ✓"'],
];

const cases = LINES.map(([name, line, drawn, plainDrawn]) => ({
  name,
  arg: { line, plainToo: plainDrawn !== undefined },
  expected: plainDrawn === undefined ? { text: line, drawn } : { text: line, drawn, plainDrawn },
}));

module.exports = {
  name: 'the marks drawn on Review',
  needsDom: 'the marks are elements laid out in the page',
  page,
  cases,
};
