// The document as the Review step shows it. A long one is shown in blocks
// of lines that are laid out only while in view: laying out all the lines
// of a document of 4 MiB at once kept the page from answering for seconds.
(function () {
  'use strict';

  const LINES_PER_BLOCK = 200;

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

  // The nodes that show `text`, each part drawn by `draw` (text to nodes):
  // a short text as it is drawn, a long one in blocks.
  function contentOf(text, draw = asText) {
    const blocks = blocksOf(text);
    if (blocks.length <= 1) return draw(text);
    return blocks.map((lines) => {
      const block = document.createElement('span');
      block.className = 'output-block';
      block.append(...draw(lines));
      return block;
    });
  }

  window.TLXDocumentView = Object.freeze({ contentOf });
})();
