'use strict';
// Every document the wizard makes opens into answers that make the same
// document again: the same bytes, for iOS but for the time stamp. Random
// answers from a fixed seed (TLX_SEED overrides it), opened in batches
// through the host's dialog and by dropping the file.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const { bridgeScript, saveCalls } = require('./support/bridge');
const { documentValues, randomAnswers, seededRandom } = require('./support/answers');
const o = require('./support/opening');
const w = require('./support/wizard');

const browser = useBrowser();

const SEED = Number(process.env.TLX_SEED || 20261218);
const CASES = { host: 90, drop: 45 };
const BATCH = 45;
const OLD_STAMP = '2001-02-03T04:05:06.789Z';
const NOW = new Date('2026-05-06T07:08:09.010Z');

// In the page: opens each case in turn and gives back what the Review step
// shows afterwards. `way` is "host" (Ctrl+O, then the stub host's dialog
// answers) or "drop".
async function openAll(page, cases, way) {
  return page.evaluate(async ({ list, through }) => {
    const status = () => document.getElementById('status').textContent;
    const until = async (condition, what) => {
      const deadline = Date.now() + 5000;
      while (!condition()) {
        if (Date.now() > deadline) throw new Error(`no ${what}; status: ${status()}`);
        await new Promise((resolve) => requestAnimationFrame(resolve));
      }
    };
    const shown = [];
    for (const { name, text, plist } of list) {
      // iOS documents are written by the page's own property-list writer.
      const content = plist ? window.TLXPlist.toPlist(JSON.parse(text)) : text;
      if (through === 'host') {
        document.body.dispatchEvent(new KeyboardEvent('keydown', {
          key: 'o', ctrlKey: true, bubbles: true, cancelable: true,
        }));
        window.__settle({ path: '/srv/cases/' + name, name, content });
      } else {
        const transfer = new DataTransfer();
        transfer.items.add(new File([content], name));
        document.body.dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: transfer }));
      }
      await until(() => status().startsWith(`Opened ${name}.`), `open of ${name}`);
      shown.push([content, document.querySelector('pre.output').textContent, status()]);
    }
    return shown;
  }, { list: cases, through: way });
}

function makeCases(random, os, way, count) {
  const ext = os === 'ios' ? 'plist' : 'tlxc';
  return Array.from({ length: count }, (_, i) => {
    const doc = documentValues(randomAnswers(random, os), os, OLD_STAMP);
    return { name: `${way}-${i}.${ext}`, text: JSON.stringify(doc, null, 2), plist: os === 'ios' };
  });
}

for (const os of ['windows', 'macos', 'ios']) {
  for (const way of ['host', 'drop']) {
    test(`${os}, ${way}: build, open and build again gives the same document`, async (t) => {
      const random = seededRandom(SEED + os.length * 7 + way.length);
      const page = await browser.open(t, {
        clock: NOW,
        initScripts: way === 'host' ? [bridgeScript(o.WAITING_HOST)] : [],
      });
      const dialogs = o.answerDialogs(page, true);
      if (os !== 'ios') await w.chooseOs(page, os);
      const cases = makeCases(random, os, way, CASES[way]);
      let opened = 0;
      for (let start = 0; start < cases.length; start += BATCH) {
        const results = await openAll(page, cases.slice(start, start + BATCH), way);
        results.forEach(([content, shown, status], i) => {
          const where = `seed ${SEED}, ${cases[start + i].name}`;
          const expected = os === 'ios' ? content.replace(OLD_STAMP, NOW.toISOString()) : content;
          assert.equal(shown, expected, where);
          assert.equal(status, `Opened ${cases[start + i].name}.`, where);
        });
        opened += results.length;
      }
      assert.equal(opened, cases.length);
      // An open asks first exactly when the document before it held answers.
      const holdsAnswers = (c) => Object.keys(JSON.parse(c.text)).some((key) => key !== 'modifiedWhen');
      assert.equal(dialogs.length, cases.slice(0, -1).filter(holdsAnswers).length);

      if (way === 'host') {
        // Saving the last one offers exactly the text shown, in its own place.
        const shown = await page.locator('pre.output').textContent();
        await page.click('#next');
        const calls = await saveCalls(page);
        const last = cases[cases.length - 1].name;
        assert.deepEqual(calls[calls.length - 1],
          ['save_config', {
            content: shown,
            defaultName: last,
            defaultFolder: '/srv/cases',
            extension: last.slice(last.lastIndexOf('.') + 1),
            ...(shown.includes('proxy_password') ? { ownerOnly: true } : {}),
          }]);
      }
    });
  }
}
