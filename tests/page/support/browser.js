'use strict';
// One headless Chromium per test file; a fresh context (and so a fresh page
// with its own wizard state) per test.
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { before, after } = require('node:test');
const { chromium } = require('playwright-core');
const { ROOT } = require('./built');

const PAGE_URL = pathToFileURL(path.join(ROOT, 'ui', 'index.html')).href;
const HOST_WINDOW = { width: 960, height: 735 };

function findOnPath(name) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, name);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // not in this directory
    }
  }
  throw new Error(`${name} not found on PATH`);
}

// A new page of `context` (Playwright's or Puppeteer's) for the test `t`,
// which closes the context after it and fails if the page threw.
async function pageForTest(t, context) {
  const page = await context.newPage();
  page.setDefaultTimeout(10000);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  t.after(async () => {
    await context.close();
    if (errors.length > 0) throw new Error('page errors: ' + errors.join('; '));
  });
  return page;
}

// Registers launch and close hooks for the calling file and returns a handle
// whose open() makes a page on the wizard: the page of the source tree, or
// the one at what `address` answers (singlePageUrl of built.js, say).
function useBrowser({ address = () => PAGE_URL } = {}) {
  let browser;
  let pageUrl;
  before(async () => {
    pageUrl = address();
    browser = await chromium.launch({ executablePath: findOnPath('chromium') });
  });
  after(async () => {
    if (browser) await browser.close();
  });

  // options: viewport, initScripts (script texts run before the page's own),
  // clock (a Date that Date.now() stays at), blank (an http address served
  // as an empty page, opened in place of the wizard).
  async function open(t, options = {}) {
    const context = await browser.newContext({
      viewport: options.viewport || HOST_WINDOW,
      acceptDownloads: true,
    });
    const page = await pageForTest(t, context);
    // Playwright intercepts file choosers only while the page has a listener,
    // and turns that on in a message of its own, which a key press sent just
    // after can overtake: the chooser then opens unseen. A listener for the
    // page's whole life keeps it on, so every wait for a chooser sees it.
    page.on('filechooser', () => {});
    if (options.clock) await page.clock.setFixedTime(options.clock);
    for (const content of options.initScripts || []) await page.addInitScript({ content });
    if (options.blank) {
      await page.route(options.blank, (route) =>
        route.fulfill({ contentType: 'text/html', body: '<!DOCTYPE html><title>blank</title>' }));
    }
    await page.goto(options.blank || pageUrl);
    return page;
  }

  return { open };
}

module.exports = { PAGE_URL, ROOT, findOnPath, pageForTest, useBrowser };
