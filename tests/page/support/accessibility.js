'use strict';
// What Chromium's accessibility tree says of elements: their names and
// descriptions as assistive technology gets them, not the attributes.

// [{ name, description }] of every element that matches `selector`, in
// document order.
async function accessibleTexts(page, selector) {
  const session = await page.context().newCDPSession(page);
  try {
    const { root } = await session.send('DOM.getDocument', { depth: -1 });
    const { nodeIds } = await session.send('DOM.querySelectorAll',
      { nodeId: root.nodeId, selector });
    const texts = [];
    for (const nodeId of nodeIds) {
      const { nodes } = await session.send('Accessibility.getPartialAXTree',
        { nodeId, fetchRelatives: false });
      const [node] = nodes;
      texts.push({ name: node.name?.value ?? '', description: node.description?.value ?? '' });
    }
    return texts;
  } finally {
    await session.detach();
  }
}

module.exports = { accessibleTexts };
