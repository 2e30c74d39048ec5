'use strict';
// Debian's chromium through playwright-core, on the page from the source tree.
const { chromium } = require('playwright-core');
const { PAGE_URL, findOnPath } = require('../support/browser');
const { answerOf, callSource } = require('./page-call');

async function launch() {
  const browser = await chromium.launch({ executablePath: findOnPath('chromium') });
  try {
    const page = await browser.newPage();
    await page.goto(PAGE_URL);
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
