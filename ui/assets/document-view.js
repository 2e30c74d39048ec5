// The document as the Review step shows it. A long one is shown in blocks
// of lines that are laid out only while in view: laying out all the lines
// of a document of 4 MiB at once kept the page from answering for seconds.
(function () {
  'use strict';

  const LINES_PER_BLOCK = 200;
  // A page that shows a long document in tasks: the first part fills the
  // first screens; the later ones are smaller than a frame's work each.
  const FIRST_PART_BLOCKS = 5;
  const PART_BLOCKS = 50;

  // Where the block that starts at `start` ends: after its last line feed.
  function blockEnd(text, start) {
    let at = start;
    for (let line = 0; line < LINES_PER_BLOCK; line += 1) {
      const feed = text.indexOf('\n', at);
      if (feed < 0) return text.length;
      at = feed + 1;
    }
    return at;
  }

  // Every block but the last ends with its line feed, so that together they
  // are the document exactly.
  function blocksOf(text) {
    const blocks = [];
    for (let start = 0; start < text.length;) {
      const end = blockEnd(text, start);
      blocks.push(text.slice(start, end));
      start = end;
    }
    return blocks;
  }

  function asText(text) {
    return [document.createTextNode(text)];
  }

  function blockOf(lines, draw) {
    const block = document.createElement('span');
    block.className = 'output-block';
    // One node at a time: spread as arguments, a line of many marks
    // overflowed the stack.
    for (const node of draw(lines)) block.appendChild(node);
    return block;
  }

  // The nodes that show `text`, each part drawn by `draw` (text to nodes),
  // as parts that follow one another: a short text as it is drawn, a long
  // one in blocks, a few at first and then more in each part.
  function* partsOf(text, draw = asText) {
    const blocks = blocksOf(text);
    if (blocks.length <= 1) {
      yield draw(text);
      return;
    }
    let start = 0;
    for (let size = FIRST_PART_BLOCKS; start < blocks.length; size = PART_BLOCKS) {
      yield blocks.slice(start, start + size).map((lines) => blockOf(lines, draw));
      start += size;
    }
  }

  function contentOf(text, draw = asText) {
    return [...partsOf(text, draw)].flat();
  }

  window.TLXDocumentView = Object.freeze({ contentOf, partsOf });
})();
