'use strict';
// How the Review step shows a document: one of up to 256 KiB as its text, a
// longer one in blocks of 200 lines that together are the document exactly.

const WHOLE = 256 * 1024;

// `lines` lines of `width` characters each.
function page({ lines, width, finalFeed }) {
  const line = (index) => `line ${index + 1}`.padEnd(width, '.');
  const text = Array.from({ length: lines }, (_, index) => line(index)).join('\n') + (finalFeed ? '\n' : '');
  const nodes = TLXDocumentView.contentOf(text);
  return {
    length: text.length,
    nodes: nodes.map((node) => (node.nodeType === Node.TEXT_NODE
      ? 'text' : `${node.localName}.${node.className}: ${node.textContent.split('\n').length - 1} feeds`)),
    exact: nodes.map((node) => node.textContent).join('') === text,
  };
}

const block = (feeds) => `span.output-block: ${feeds} feeds`;
// 256 lines of this width and their line feeds make 256 KiB.
const KIB_LINE = 1023;

// [lines, width, ends with a line feed, its length, the nodes]
const CASES = [
  [0, 10, false, 0, ['text']],
  [1, 10, true, 11, ['text']],
  [2000, 10, true, 22000, ['text']],
  [256, KIB_LINE, true, WHOLE, ['text']],
  [256, KIB_LINE + 1, false, WHOLE + 255, [block(200), block(55)]],
  [257, KIB_LINE, false, WHOLE + KIB_LINE, [block(200), block(56)]],
  [400, KIB_LINE, true, 400 * 1024, [block(200), block(200)]],
  [401, KIB_LINE, false, 401 * 1024 - 1, [block(200), block(200), block(0)]],
  [26000, 10, true, 286000, Array(130).fill(block(200))],
];

module.exports = {
  name: 'the document as Review shows it',
  needsDom: 'Review shows the document as nodes of the page',
  page,
  cases: CASES.map(([lines, width, finalFeed, length, nodes]) => ({
    name: `${lines} lines of ${width}${finalFeed ? ' and a final line feed' : ''}`,
    arg: { lines, width, finalFeed },
    expected: { length, nodes, exact: true },
  })),
};
