'use strict';
// WebKitGTK as a plain browser on a page of the test's choosing
// (webkit-browser.py in a private X server): evaluate(fn, arg) as
// Playwright's page has it, and the downloads and file choosers it told of.
const path = require('node:path');
const { launchLineEngine } = require('../engines/line-engine');
const { bodySource } = require('../engines/page-call');

const BROWSER = path.join(__dirname, 'webkit-browser.py');

// Opens `address`, saving downloads into `downloads` and answering every
// file chooser with the file `choose`.
async function openWebKit(address, { downloads, choose }) {
  const browser = await launchLineEngine({
    name: 'webkit-browser',
    engine: 'webkit',
    program: '/usr/bin/python3',
    args: [BROWSER, address, downloads, choose],
    script: bodySource,
    inXServer: true,
  });
  return {
    evaluate: browser.evaluate,
    // The name of the next download saved, or throws with why it failed.
    async downloaded() {
      const line = await Promise.race([browser.next('downloaded'), browser.next('download-failed').then((why) => {
        throw new Error(`the download failed: ${why}`);
      })]);
      return JSON.parse(line);
    },
    chose: () => browser.next('chose'),
    close: browser.close,
  };
}

module.exports = { openWebKit };
