'use strict';
// In Firefox, the answers kept in the tab for a reload, on the single page
// file.
const { singlePageUrl } = require('./support/built');
const { useFirefox } = require('./support/firefox');
const { tabKeepingTests } = require('./support/tab-keeping');

const firefox = useFirefox({ address: singlePageUrl });
tabKeepingTests({
  name: 'firefox, one file',
  open: (t, options) => firefox.open(t, options),
  async newTab(page) {
    const tab = await page.browserContext().newPage();
    await tab.goto(page.url());
    return tab;
  },
});
