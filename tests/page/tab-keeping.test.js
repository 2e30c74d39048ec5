'use strict';
// In Chromium, the answers kept in the tab for a reload: on the page of the
// source tree and on the single page file.
const { useBrowser } = require('./support/browser');
const { singlePageUrl } = require('./support/built');
const { tabKeepingTests } = require('./support/tab-keeping');

for (const [name, address] of [['chromium'], ['chromium, one file', singlePageUrl]]) {
  const browser = useBrowser(address ? { address } : {});
  tabKeepingTests({
    name,
    open: (t, options) => browser.open(t, options),
    async newTab(page) {
      const tab = await page.context().newPage();
      await tab.goto(page.url());
      return tab;
    },
  });
}
