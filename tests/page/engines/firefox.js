'use strict';
// Debian's firefox-esr through puppeteer-core over WebDriver BiDi, on the
// page from the source tree. puppeteer-core downloads no browser.
const puppeteer = require('puppeteer-core');
const { PAGE_URL, findOnPath } = require('../support/browser');
const { answerOf, callSource } = require('./page-call');

async function launch() {
  const browser = await puppeteer.launch({
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: findOnPath('firefox-esr'),
    headless: true,
  });
  try {
    const page = await browser.newPage();
    await page.goto(PAGE_URL);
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
