'use strict';
// Debian's firefox-esr through puppeteer-core over WebDriver BiDi.
// puppeteer-core downloads no browser.
const puppeteer = require('puppeteer-core');
const { PAGE_URL, findOnPath } = require('../support/browser');
const { answerOf, callSource } = require('./page-call');

// The page of the source tree, or the one at `address`.
async function launch(address = PAGE_URL) {
  const browser = await puppeteer.launch({
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: findOnPath('firefox-esr'),
    headless: true,
  });
  try {
    const page = await browser.newPage();
    await page.goto(address);
    return {
      evaluate: async (fn, arg) => answerOf(await page.evaluate(callSource(fn, arg)), 'firefox'),
      close: () => browser.close(),
    };
  } catch (error) {
    await browser.close();
    throw error;
  }
}

module.exports = { launch };
