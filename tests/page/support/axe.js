'use strict';
// Runs axe-core inside the page. Colour contrast is reported apart: the
// palette is given, so its figures are recorded rather than failed.
const fs = require('node:fs');

const AXE_SOURCE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

async function audit(page) {
  if (!(await page.evaluate(() => 'axe' in window))) {
    await page.addScriptTag({ content: AXE_SOURCE });
  }
  const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  const contrast = [];
  const violations = [];
  for (const violation of result.violations) {
    if (violation.id === 'color-contrast') {
      for (const node of violation.nodes) {
        const data = node.any.concat(node.all, node.none).find((check) => check.data)?.data || {};
        contrast.push({
          target: node.target.join(' '),
          text: node.html,
          ratio: data.contrastRatio,
          expected: data.expectedContrastRatio,
          fg: data.fgColor,
          bg: data.bgColor,
        });
      }
    } else {
      violations.push({
        id: violation.id,
        help: violation.help,
        targets: violation.nodes.map((node) => node.target.join(' ')),
      });
    }
  }
  return { violations, contrast };
}

module.exports = { audit };
