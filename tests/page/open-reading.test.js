'use strict';
// Opening through the wizard: the status, the step shown, the cards and the
// "Not kept" list. What each text reads as is the table in tables/reading.js,
// whose cases are opened here too.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const { bridgeScript } = require('./support/bridge');
const { parseDocument, readPlist } = require('./support/documents');
const o = require('./support/opening');
const { PLATFORM_CASES, READING_CASES, REFUSED, appConfig } = require('./tables/reading');
const w = require('./support/wizard');

const browser = useBrowser();

async function openPage(t) {
  return browser.open(t, { initScripts: [bridgeScript(o.WAITING_HOST)] });
}

for (const c of READING_CASES) {
  test(`reading ${c.name}`, async (t) => {
    const page = await openPage(t);
    if (c.chosen) await w.chooseOs(page, c.chosen);
    await o.openThroughHost(page, o.hostFile('/srv/' + c.file, c.text));
    await w.waitForStatus(page, c.status);
    assert.equal(await w.currentStep(page), 5);
    const os = c.os || c.chosen;
    const { modifiedWhen, ...doc } = parseDocument(await page.locator('pre.output').textContent(), os);
    assert.equal(modifiedWhen === undefined, os !== 'ios');
    assert.deepEqual(doc, c.doc);
    assert.deepEqual(await o.notKeptList(page), c.notKept);
    if (c.notKept.length > 0) {
      assert.equal(await page.textContent('.not-kept p'), `Not kept from ${c.file}:`);
    }
  });
}

for (const [name, chosen, settings, os] of PLATFORM_CASES) {
  test(`a global config file with ${name} opens as ${os || 'no platform'}`, async (t) => {
    const page = await openPage(t);
    if (chosen) await w.chooseOs(page, chosen);
    const text = JSON.stringify(settings ? { settings, 'import-url': 'x' } : { 'import-url': 'x' });
    await o.openThroughHost(page, o.hostFile('/srv/site.tlxc', text));
    if (os) {
      await w.waitForStatus(page, 'Opened site.tlxc.');
      assert.equal(await w.currentStep(page), 5);
      await w.goToStep(page, 'Welcome');
      assert.deepEqual(await page.locator('.os-option.selected').allTextContents(),
        [{ windows: 'Windows', macos: 'macOS' }[os]]);
      return;
    }
    await w.waitForStatus(page, 'Opened site.tlxc. Choose Windows or macOS for it.');
    assert.equal(await w.currentStep(page), 0);
    assert.equal(await page.locator('.os-option.selected').count(), 0);
    assert.equal(await page.locator('#next').isDisabled(), true);
    // The answers are loaded and wait for the choice.
    await w.chooseOs(page, 'macos');
    assert.deepEqual(JSON.parse(await w.reviewText(page)), settings ? { settings, 'import-url': 'x' } : { 'import-url': 'x' });
  });
}

test('a text that is no document is refused and the answers stay as they were', async (t) => {
  const page = await openPage(t);
  const dialogs = o.answerDialogs(page, false);
  await w.chooseOs(page, 'ios');
  await w.goToStep(page, 'URL / SiteTag Import');
  await w.typeInto(page, w.field(page, 'URL / SiteTag'), 'examplecorp');
  await w.goToStep(page, 'Settings');
  await w.chooseSetting(page, 'theme', 'dark');
  for (const [file, text, reason] of REFUSED) {
    await o.openThroughHost(page, o.hostFile('/srv/' + file, text));
    await w.waitForStatus(page, `Could not open ${file}: ${reason}.`);
    assert.equal(await w.currentStep(page), 4, file);
  }
  assert.deepEqual(dialogs, [], 'nothing is asked before a file is read');
  const { modifiedWhen, ...doc } = parseDocument(await w.reviewText(page), 'ios');
  assert.deepEqual(doc, { settings: { theme: 'dark' }, 'import-url': 'examplecorp' });
});

test('the cards show what was read, and past ten all are loaded', async (t) => {
  const page = await openPage(t);
  const proxies = Array.from({ length: 12 }, (_, i) => ({
    proxy_name: `p${i}`, proxy_host: `h${i}`, proxy_port: i === 0 ? '0080' : 3000 + i, basic_auth: i === 1,
    proxy_username: i === 2 ? 'admin' : undefined, proxy_password: i === 2 ? 's3cret' : undefined,
  }));
  const text = JSON.stringify({ settings: { 'enable-dco': true }, proxies });
  await o.openThroughHost(page, o.hostFile('/srv/many.tlxc', text));
  await w.waitForStatus(page, 'Opened many.tlxc.');
  await w.goToStep(page, 'Proxy');
  assert.equal(await w.cards(page).count(), 12);
  const card = (i) => w.cards(page).nth(i);
  assert.equal(await w.field(card(0), 'Proxy port').inputValue(), '0080');
  assert.equal(await w.field(card(11), 'Proxy port').inputValue(), '3011');
  assert.equal(await w.field(card(11), 'Proxy name').inputValue(), 'p11');
  assert.equal(await w.field(card(2), 'Username').inputValue(), 'admin');
  assert.equal(await w.field(card(2), 'Password').inputValue(), 's3cret');
  assert.deepEqual(await card(1).locator('.opt.selected').allTextContents(), ['Yes']);
  assert.equal(await page.locator('.add-btn').isDisabled(), true);

  // "+" stays disabled until the list is below ten again.
  for (const count of [11, 10, 9]) {
    await card(0).locator('.remove').click();
    assert.equal(await w.cards(page).count(), count);
    assert.equal(await page.locator('.add-btn').isDisabled(), count >= 10, `${count} cards`);
  }
  assert.equal(await w.field(card(0), 'Proxy name').inputValue(), 'p3');
});

test('a kill switch from a managed app config is ticked on its card', async (t) => {
  const page = await openPage(t);
  const text = appConfig(['<key>profiles</key>', '<array>',
    '<dict><key>profile_name</key><string>a</string><key>kill_switch</key><true/></dict>',
    '<dict><key>profile_path</key><string>/b.tlx</string><key>kill_switch</key><false/></dict>',
    '</array>']);
  await o.openThroughHost(page, o.hostFile('/srv/k.plist', text));
  await w.waitForStatus(page, 'Opened k.plist.');
  await w.goToStep(page, 'Profile Import');
  const boxes = page.locator('.card input[type="checkbox"]');
  assert.deepEqual([await boxes.nth(0).isChecked(), await boxes.nth(1).isChecked()], [true, false]);
  assert.equal(await w.field(w.cards(page).nth(1), 'Path or https link to your .tlx file').inputValue(), '/b.tlx');
});

test('a stored value outside the options shows as one more chosen option', async (t) => {
  const page = await openPage(t);
  await w.chooseOs(page, 'windows');
  const settings = { timeout: '45', 'block-ipv6': true, theme: '', 'seamless-tunnel': 'yes', 'vpn-protocol': 'tcp' };
  await o.openThroughHost(page, o.hostFile('/srv/odd.tlxc', JSON.stringify({ settings })));
  await w.waitForStatus(page, 'Opened odd.tlxc.');
  await w.goToStep(page, 'Settings');
  const box = (label) => page.locator(`.setting:has(.setting-label:text-is(${JSON.stringify(label)})) .opt`)
    .evaluateAll((buttons) => buttons.map((b) => `${b.textContent}:${b.className}`));
  assert.deepEqual(await box('timeout'), ['10:opt', '30:opt', '60:opt', '120:opt', '0 (continuous retry):opt',
    '45:opt selected']);
  assert.deepEqual(await box('block-ipv6'), ['Yes:opt', 'No:opt', 'true:opt selected']);
  assert.deepEqual(await box('theme'), ['system:opt', 'light:opt', 'dark:opt', '"":opt selected']);
  assert.deepEqual(await box('seamless-tunnel'), ['Yes:opt', 'No:opt', 'yes:opt selected']);
  assert.deepEqual(await box('VPN protocol'), ['adaptive:opt', 'TCP:opt selected', 'UDP:opt']);

  // The odd value is written back unchanged until it is replaced or withdrawn.
  assert.deepEqual(JSON.parse(await w.reviewText(page)).settings, settings);
  await w.goToStep(page, 'Settings');
  await w.chooseSetting(page, 'timeout', '30');
  assert.deepEqual(await box('timeout'), ['10:opt', '30:opt selected', '60:opt', '120:opt', '0 (continuous retry):opt']);
  await w.chooseSetting(page, 'block-ipv6', 'true');
  assert.deepEqual(await box('block-ipv6'), ['Yes:opt', 'No:opt default']);
  assert.deepEqual(JSON.parse(await w.reviewText(page)).settings,
    { timeout: '30', theme: '', 'seamless-tunnel': 'yes', 'vpn-protocol': 'tcp' });
});

test('a carriage return opened from a property list is saved as it was', async (t) => {
  const page = await openPage(t);
  const text = appConfig(['<key>modifiedWhen</key>', '<string>2026-01-01T00:00:00.000Z</string>',
    '<key>profiles</key>', '<array>', '  <dict>', '    <key>profile_name</key>',
    '    <string>line1&#13;line2</string>', '    <key>profile_path</key>', '    <string>a&#13;\nb</string>',
    '  </dict>', '</array>']);
  await o.openThroughHost(page, o.hostFile('/srv/cr.plist', text));
  await w.waitForStatus(page, 'Opened cr.plist.');
  const shown = await page.locator('pre.output').textContent();
  const stamp = /<string>(\d{4}-[^<]*Z)<\/string>/.exec(shown)[1];
  assert.equal(shown, text.replace('2026-01-01T00:00:00.000Z', stamp));
  assert.deepEqual(readPlist(shown).profiles, [{ profile_name: 'line1\rline2', profile_path: 'a\r\nb' }]);
});

test('a document over 256 KiB shows whole, in blocks laid out only while in view', async (t) => {
  const page = await openPage(t);
  await w.chooseOs(page, 'windows');
  const profiles = Array.from({ length: 4000 }, (_, i) => ({ profile_name: `Site ${i}`, profile_path: `C:\\p\\${i}.tlx` }));
  const text = JSON.stringify({ profiles }, null, 2);
  await o.openThroughHost(page, o.hostFile('/srv/long.tlxc', text));
  await w.waitForStatus(page, 'Opened long.tlxc.');
  // Its later parts are added a part a task.
  await page.waitForFunction((length) => document.querySelector('pre.output').textContent.length === length,
    text.length);
  const shown = await page.locator('pre.output').evaluate((pre) => ({
    text: pre.textContent,
    blocks: Array.from(pre.children, (block) => [block.className, getComputedStyle(block).contentVisibility]),
  }));
  assert.equal(shown.text, text);
  assert.equal(shown.blocks.length, Math.ceil(text.split('\n').length / 200));
  assert.ok(shown.blocks.every(([name, visibility]) => name === 'output-block' && visibility === 'auto'));
  // The last line is there to scroll to.
  await page.locator('pre.output').evaluate((pre) => { pre.scrollTop = pre.scrollHeight; });
  await page.locator('pre.output').getByText('"profile_path": "C:\\\\p\\\\3999.tlx"').waitFor();
});

// Far past the part of a text that is read in one step.
const FAR_CARDS = 9000;
const FAR_CARD = 8000;

function farJson() {
  const profiles = Array.from({ length: FAR_CARDS }, (_, i) => ({ profile_name: `Site ${i}`, profile_path: `/p/${i}.tlx` }));
  return JSON.stringify({ profiles }, null, 2).replace(`"profile_name": "Site ${FAR_CARD}"`,
    `"profile_name": "first",\n      "profile_name": "Site ${FAR_CARD}"`);
}

function farPlist(card) {
  const cards = Array.from({ length: FAR_CARDS }, (_, i) => '    <dict>\n' +
    `      <key>profile_name</key>\n      <string>Site ${i}</string>\n` +
    `      <key>profile_path</key>\n      <string>/p/${i}.tlx</string>\n    </dict>\n`);
  cards[FAR_CARD] = card;
  return '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n  <key>profiles</key>\n' +
    '  <array>\n' + cards.join('') + '  </array>\n</dict>\n</plist>\n';
}

const FAR_REPEAT = `Profile ${FAR_CARD + 1}: profile_name given twice; the last value is kept`;
const FAR_FAULT = farPlist('    <dict>\n      <key>profile_name</key>\n      <foo/>\n    </dict>\n');
const FAR_FAULT_LINE = FAR_FAULT.slice(0, FAR_FAULT.indexOf('<foo/>')).split('\n').length;

test('a large file is read in steps and answers as a small one, far into it too', async (t) => {
  const cases = [
    ['big.tlxc', farJson(), `Opened big.tlxc. Not kept from big.tlxc: ${FAR_REPEAT}`],
    ['big.plist', farPlist('    <dict>\n      <key>profile_name</key>\n      <string>first</string>\n' +
      `      <key>profile_name</key>\n      <string>Site ${FAR_CARD}</string>\n` +
      `      <key>profile_path</key>\n      <string>/p/${FAR_CARD}.tlx</string>\n    </dict>\n`),
    `Opened big.plist. Not kept from big.plist: ${FAR_REPEAT}`],
    ['bad.plist', FAR_FAULT, 'Could not open bad.plist: it holds the element <foo>, which a property list does ' +
      `not use (line ${FAR_FAULT_LINE}, column 7).`],
  ];
  for (const [name, text, status] of cases) {
    // Past the first step's half a megabyte.
    assert.ok(text.indexOf(`Site ${FAR_CARD - 1}<`) > 512 * 1024 || text.indexOf(`Site ${FAR_CARD - 1}"`) > 512 * 1024, name);
    const page = await openPage(t);
    await w.chooseOs(page, 'windows');
    await o.openThroughHost(page, o.hostFile('/srv/' + name, text));
    await w.waitForStatus(page, status);
    if (name.startsWith('bad')) continue;
    // The last value of the key given twice, once the whole document is shown.
    const last = `Site ${FAR_CARDS - 1}`;
    await page.waitForFunction((shown) => document.querySelector('pre.output').textContent.includes(shown), last);
    const shown = await page.locator('pre.output').textContent();
    assert.ok(shown.includes(`Site ${FAR_CARD}`) && !shown.includes('first'), name);
  }
});

// A large file is read in tasks of its own; the answers shown
// meanwhile can still be typed into, and none of it may land in the
// file's answers.
test('what is typed while a large file opens does not mix with its answers', async (t) => {
  const page = await openPage(t);
  const questions = o.answerDialogs(page, true);
  await w.chooseOs(page, 'windows');
  await w.goToStep(page, 'URL / SiteTag Import');
  await w.typeInto(page, w.field(page, 'URL / SiteTag'), 'typed');
  const text = farJson().replace('{', '{\n  "import-url": "from-file",');
  await page.evaluate(() => {
    // A key typed into the field shown, as a task of its own after each
    // of the page's tasks, until the field is gone.
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      const input = document.querySelector('#step-body input');
      if (!input) return;
      input.value += 'x';
      input.dispatchEvent(new Event('input', { bubbles: true }));
      channel.port2.postMessage(null);
    };
    channel.port2.postMessage(null);
  });
  await o.dropFiles(page, [{ name: 'big.tlxc', text }]);
  await w.waitForStatus(page, `Opened big.tlxc. Not kept from big.tlxc: ${FAR_REPEAT}`);
  assert.equal(questions.length, 1);
  // The document's last member, once it is shown whole.
  await page.waitForFunction(() => document.querySelector('pre.output').textContent.endsWith('}'));
  assert.equal(JSON.parse(await page.locator('pre.output').textContent())['import-url'], 'from-file');
});
