// Review's drawing of the characters that change how a text reads
// (marks.js): each shows as a visible mark, and the text stays as it is.
(function () {
  'use strict';

  const { MARKED_SOURCE, codeOf } = TLXMarks;
  const MARKED = new RegExp(MARKED_SOURCE, 'g');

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
  const MARKED_RUN = new RegExp(MARKED_SOURCE + '+', 'g');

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

  window.TLXMarkedText = Object.freeze({ draw });
})();
