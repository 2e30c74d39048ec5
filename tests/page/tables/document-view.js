'use strict';
// How the Review step shows a document: a short one as its text, a long one
// in blocks of 200 lines that together are the document exactly.

function page({ lines, finalFeed }) {
  const text = Array.from({ length: lines }, (_, index) => `line ${index + 1}`).join('\n') + (finalFeed ? '\n' : '');
  const nodes = TLXDocumentView.contentOf(text);
  return {
    nodes: nodes.map((node) => (node.nodeType === Node.TEXT_NODE
      ? 'text' : `${node.localName}.${node.className}: ${node.textContent.split('\n').length - 1} feeds`)),
    exact: nodes.map((node) => node.textContent).join('') === text,
  };
}

const block = (feeds) => `span.output-block: ${feeds} feeds`;

// [lines, ends with a line feed, the nodes]
const CASES = [
  [0, false, ['text']],
  [1, true, ['text']],
  [200, true, ['text']],
  [201, false, [block(200), block(0)]],
  [201, true, [block(200), block(1)]],
  [202, false, [block(200), block(1)]],
  [1000, true, [block(200), block(200), block(200), block(200), block(200)]],
  [1001, false, [block(200), block(200), block(200), block(200), block(200), block(0)]],
];

module.exports = {
  name: 'the document as Review shows it',
  page,
  cases: CASES.map(([lines, finalFeed, nodes]) => ({
    name: `${lines} lines${finalFeed ? ' and a final line feed' : ''}`,
    arg: { lines, finalFeed },
    expected: { nodes, exact: true },
  })),
};
