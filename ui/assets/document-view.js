// The document as the Review step shows it. A document of up to 256 KiB is
// drawn whole, so that a screen reader finds every line of it at once. A
// longer one is shown in blocks of lines that are laid out only while in
// view: laying out all the lines of a document of 4 MiB at once kept the
// page from answering for seconds. A block that is not laid out is not in
// the accessibility tree; the caret that a screen reader moves as it reads
// on scrolls the next one into view.
(function () {
  'use strict';

  const DRAWN_WHOLE_CHARS = 256 * 1024;
  const LINES_PER_BLOCK = 200;
  // A page that shows a long document in tasks: the first part fills the
  // first screens; the later ones are smaller than a frame's work each.
  const FIRST_PART_BLOCKS = 5;
  const PART_BLOCKS = 50;
  // Nodes handed to one call of append(): a text of many marks is drawn as
  // more nodes than a call takes arguments.
  const APPEND_SLICE = 8192;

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

  function appendAll(parent, nodes) {
    for (let at = 0; at < nodes.length; at += APPEND_SLICE) {
      parent.append(...nodes.slice(at, at + APPEND_SLICE));
    }
  }

  function blockOf(lines, draw) {
    const block = document.createElement('span');
    block.className = 'output-block';
    appendAll(block, draw(lines));
    return block;
  }

  // The nodes that show `text`, each part drawn by `draw` (text to nodes),
  // as parts that follow one another: a text of up to 256 KiB as it is
  // drawn, a longer one in blocks, a few at first and then more in each part.
  function* partsOf(text, draw = asText) {
    if (text.length <= DRAWN_WHOLE_CHARS) {
      yield draw(text);
      return;
    }
    const blocks = blocksOf(text);
    let start = 0;
    for (let size = FIRST_PART_BLOCKS; start < blocks.length; size = PART_BLOCKS) {
      yield blocks.slice(start, start + size).map((lines) => blockOf(lines, draw));
      start += size;
    }
  }

  function contentOf(text, draw = asText) {
    return [...partsOf(text, draw)].flat();
  }

  // Ctrl+Home and Ctrl+End take the caret and the view to the start or the
  // end of the document, the rest of it appended first if need be. The
  // blocks that come into view are laid out and so come into the tree.
  function goToEdge(event, output, appendRest) {
    if (!event.ctrlKey || event.altKey || event.shiftKey || event.metaKey) return;
    if (event.key !== 'Home' && event.key !== 'End') return;
    event.preventDefault();
    const toEnd = event.key === 'End';
    if (toEnd) appendRest();
    const edge = toEnd ? output.lastChild : output.firstChild;
    if (!edge) return;
    const at = edge.nodeType === Node.TEXT_NODE ? edge.length : edge.childNodes.length;
    document.getSelection().collapse(edge, toEnd ? at : 0);
    output.scrollTop = toEnd ? output.scrollHeight : 0;
  }

  // Shows `text` in `output`, each part drawn by `draw`: the first part at
  // once and the others a part a task, while `output` is in the page.
  function show(output, text, draw = asText) {
    const parts = partsOf(text, draw);
    const appendNext = () => {
      const part = parts.next();
      if (!part.done) appendAll(output, part.value);
      return !part.done;
    };
    const appendRest = () => {
      while (appendNext());
    };
    appendNext();
    appendLater(output, appendNext);
    output.addEventListener('keydown', (event) => goToEdge(event, output, appendRest));
  }

  async function appendLater(output, appendNext) {
    do {
      await TLXTasks.nextTask();
    } while (output.isConnected && appendNext());
  }

  window.TLXDocumentView = Object.freeze({ contentOf, show });
})();
