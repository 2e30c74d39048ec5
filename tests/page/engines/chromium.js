'use strict';
// Debian's chromium through playwright-core.
const { chromium } = require('playwright-core');
const { PAGE_URL, findOnPath } = require('../support/browser');
const { answerOf, callSource } = require('./page-call');

// The page of the source tree, or the one at `address`.
async function launch(address = PAGE_URL) {
  const browser = await chromium.launch({ executablePath: findOnPath('chromium') });
  try {
    const page = await browser.newPage();
    await page.goto(address);
    return {
      evaluate: async (fn, arg) => answerOf(await page.evaluate(callSource(fn, arg)), 'chromium'),
      close: () => browser.close(),
    };
  } catch (error) {
    await browser.close();
    throw error;
  }
}

module.exports = { launch };
