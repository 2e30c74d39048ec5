'use strict';
// Runs axe-core inside the page, in any engine. Contrast findings are given
// apart, with their colours, so that a test can tell a known pair from a
// new one.
const fs = require('node:fs');

const AXE_SOURCE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

// A page function that loads axe-core into the page once.
// eslint-disable-next-line no-new-func
const loadAxe = new Function('arg', `if (!('axe' in window)) { ${AXE_SOURCE}\n}\nreturn 'axe' in window;`);

// Runs in the page: axe-core on the whole document; `enhanced` adds the 7:1
// contrast rule.
async function runAxe({ enhanced }) {
  const rules = enhanced ? { 'color-contrast-enhanced': { enabled: true } } : {};
  const result = await window.axe.run(document, { resultTypes: ['violations'], rules });
  const contrast = [];
  const violations = [];
  for (const violation of result.violations) {
    if (violation.id === 'color-contrast' || violation.id === 'color-contrast-enhanced') {
      for (const node of violation.nodes) {
        const data = node.any.concat(node.all, node.none).find((check) => check.data)?.data || {};
        contrast.push({
          rule: violation.id,
          target: node.target.join(' '),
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

// `engine` is a Playwright page or an engine of tests/page/engines: both
// evaluate a page function with one argument.
async function audit(engine, options = {}) {
  await engine.evaluate(loadAxe, null);
  return engine.evaluate(runAxe, { enhanced: Boolean(options.enhanced) });
}

// The contrast that the page's own look is given and that axe reports:
// white on the accent (2.96:1) where a step, an option or a button is
// current. Nothing else may fall short, and nothing in the other looks.
const KNOWN_CONTRAST = [{ fg: '#ffffff', bg: '#ea7600' }];

// The contrast findings of `look` (one of support/looks) that are not known.
function unknownContrast(look, contrast) {
  if (look.name !== 'default') return contrast;
  return contrast.filter((node) => !KNOWN_CONTRAST.some(({ fg, bg }) => node.fg === fg && node.bg === bg));
}

module.exports = { audit, unknownContrast };
