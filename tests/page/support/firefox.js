'use strict';
// Debian's firefox-esr through puppeteer-core over WebDriver BiDi, for the
// page's main paths: one browser per test file, a fresh context (and so a
// fresh page) per test, downloads saved without asking into a folder of the
// file's own.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, before } = require('node:test');
const puppeteer = require('puppeteer-core');
const { findOnPath, pageForTest } = require('./browser');

// Date.now() and new Date() stay at `time`, as Playwright's fixed clock has them.
function stillClock(time) {
  return `(() => {
    const RealDate = Date;
    const still = ${time.getTime()};
    class StillDate extends RealDate {
      constructor(...args) { super(...(args.length > 0 ? args : [still])); }
      static now() { return still; }
    }
    window.Date = StillDate;
  })();`;
}

// Registers launch and close hooks and returns { open, downloaded }; the
// page is at what `address` answers.
function useFirefox({ address }) {
  let browser;
  let pageUrl;
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'firefox-downloads-'));
  before(async () => {
    pageUrl = address();
    browser = await puppeteer.launch({
      browser: 'firefox',
      protocol: 'webDriverBiDi',
      executablePath: findOnPath('firefox-esr'),
      headless: true,
      extraPrefsFirefox: {
        'browser.download.folderList': 2,
        'browser.download.dir': downloads,
        'browser.download.useDownloadDir': true,
        'browser.download.always_ask_before_handling_new_types': false,
        'browser.download.start_downloads_in_tmp_dir': false,
      },
    });
  });
  after(async () => {
    if (browser) await browser.close();
    fs.rmSync(downloads, { recursive: true, force: true });
  });

  // options: clock (a Date that the page's clock stays at), initScripts
  // (script texts run before the page's own).
  async function open(t, options = {}) {
    for (const name of fs.readdirSync(downloads)) fs.rmSync(path.join(downloads, name), { force: true });
    const context = await browser.createBrowserContext();
    const page = await pageForTest(t, context);
    const scripts = [...(options.clock ? [stillClock(options.clock)] : []), ...(options.initScripts || [])];
    for (const script of scripts) await page.evaluateOnNewDocument(script);
    await page.goto(pageUrl);
    return page;
  }

  // The text of the download `name` once Firefox has finished writing it: it
  // writes a ".part" file beside it and renames that into place.
  async function downloaded(name) {
    const file = path.join(downloads, name);
    for (;;) {
      const names = fs.readdirSync(downloads);
      if (names.includes(name) && !names.some((n) => n.endsWith('.part')) && fs.statSync(file).size > 0) {
        return fs.readFileSync(file, 'utf8');
      }
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }

  return { open, downloaded, downloads };
}

// Waits until the status line reads `text`.
async function statusIs(page, text) {
  await page.waitForFunction((expected) => document.getElementById('status').textContent === expected, {}, text);
}

module.exports = { statusIs, useFirefox };
