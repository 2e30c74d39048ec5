'use strict';
// The data-entry steps: URL / SiteTag, profile cards and proxy cards.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const { parseDocument } = require('./support/documents');
const w = require('./support/wizard');

const browser = useBrowser();

const LISTS = [
  {
    step: 'Profile Import',
    lead: 'Add the .tlx profiles you want preconfigured (up to 10).',
    hint: "If you don't need a profile, just leave everything empty and press Next.",
    fields: [
      ['Profile name', 'text', 'e.g. Corp VPN'],
      ['Path or https link to your .tlx file', 'text', 'C:\\profiles\\corp.tlx  or  https://...'],
    ],
    nameField: 'Profile name',
  },
  {
    step: 'Proxy',
    lead: 'Preconfigure proxy servers (up to 10). Same fields on every OS.',
    hint: "If you don't need proxies, leave everything empty and press Next.",
    fields: [
      ['Proxy name', 'text', 'e.g. Office proxy'],
      ['Proxy hostname or IP address', 'text', null],
      ['Proxy port', 'text', '8080'],
      ['Username', 'text', 'optional'],
      ['Password', 'password', 'optional'],
    ],
    nameField: 'Proxy name',
  },
];

async function names(page, caption) {
  return w.cards(page).evaluateAll((cards, label) => cards.map((card) => {
    const field = Array.from(card.querySelectorAll('.field'))
      .find((f) => f.querySelector('label').textContent === label);
    return field.querySelector('input').value;
  }), caption);
}

test('the URL / SiteTag step offers one text field', async (t) => {
  const page = await browser.open(t);
  await w.chooseOs(page, 'windows');
  await page.click('#next');
  const view = await page.evaluate(() => Array.from(document.getElementById('step-body').children,
    (e) => [e.tagName, e.className, e.tagName === 'DIV' ? e.querySelector('label').textContent : e.textContent]));
  assert.deepEqual(view, [
    ['H1', '', 'URL / SiteTag Import'],
    ['P', 'lead', "Pre-populate the server URL or SiteTag so your users don't have to type it every time:"],
    ['DIV', 'field', 'URL / SiteTag'],
    ['P', 'hint', "Leave empty and press Next if you don't need this."],
  ]);
  const input = w.field(page, 'URL / SiteTag');
  assert.equal(await input.getAttribute('type'), 'text');
  assert.match(await input.getAttribute('placeholder'), /^https:\/\/\S+ {2}or {2}SiteTag$/);
});

for (const list of LISTS) {
  test(`${list.step}: a card shows its fields in order`, async (t) => {
    const page = await browser.open(t);
    await w.chooseOs(page, 'macos');
    await w.goToStep(page, list.step);
    assert.equal(await page.textContent('.lead'), list.lead);
    assert.equal(await page.textContent('.hint'), list.hint);
    const inputs = await w.cards(page).first().locator('.field > input').evaluateAll((all) =>
      all.map((input) => [input.previousElementSibling.textContent, input.type, input.placeholder]));
    assert.equal(inputs.length, list.fields.length);
    list.fields.forEach(([caption, type, placeholder], index) => {
      assert.deepEqual(inputs[index].slice(0, 2), [caption, type]);
      if (placeholder === null) assert.match(inputs[index][2], /\S/);
      else assert.equal(inputs[index][2], placeholder);
    });
  });

  test(`${list.step}: Remove shows only beside a second card`, async (t) => {
    const page = await browser.open(t);
    await w.chooseOs(page, 'windows');
    await w.goToStep(page, list.step);
    const removeButtons = () => w.cards(page).evaluateAll((cards) => cards.map((card) =>
      Array.from(card.querySelectorAll(':scope > .card-header > .remove'), (b) => b.textContent)));
    assert.deepEqual(await removeButtons(), [[]]);
    await w.addCard(page);
    assert.deepEqual(await removeButtons(), [['Remove'], ['Remove']]);
    await w.cards(page).nth(1).locator('.remove').click();
    assert.deepEqual(await removeButtons(), [[]]);
  });

  test(`${list.step}: "+" stops at ten cards and removal keeps the others in order`, async (t) => {
    const page = await browser.open(t);
    await w.chooseOs(page, 'windows');
    await w.goToStep(page, list.step);
    for (let count = 1; count < 10; count += 1) {
      await w.fillCard(page, count - 1, { [list.nameField]: `card ${count}` });
      await w.addCard(page);
    }
    await w.fillCard(page, 9, { [list.nameField]: 'card 10' });
    const add = page.locator('.add-btn');
    assert.equal(await add.getAttribute('disabled'), 'true');
    await add.dispatchEvent('click');
    assert.equal(await w.cards(page).count(), 10);

    await w.cards(page).nth(1).locator('.remove').click();
    assert.equal(await add.getAttribute('disabled'), null);
    const expected = Array.from({ length: 10 }, (_, i) => `card ${i + 1}`).filter((n) => n !== 'card 2');
    assert.deepEqual(await names(page, list.nameField), expected);
    await w.addCard(page);
    assert.equal(await w.cards(page).count(), 10);
    assert.equal(await names(page, list.nameField).then((all) => all[9]), '');
  });
}

test('the kill switch is offered on iOS only and survives a change of system', async (t) => {
  const page = await browser.open(t);
  const caption = 'Enable kill switch for this profile (iOS)';
  const checkbox = () => w.cards(page).first().locator('.field.check > input[type="checkbox"]');
  for (const os of ['windows', 'macos', 'ios']) {
    await w.chooseOs(page, os);
    await w.goToStep(page, 'Profile Import');
    assert.equal(await checkbox().count(), os === 'ios' ? 1 : 0, os);
  }
  assert.equal(await page.textContent('.field.check > label'), caption);
  await w.fillCard(page, 0, { 'Profile name': 'Corp VPN' });
  await checkbox().click();
  assert.equal(await checkbox().isChecked(), true);

  await w.chooseOs(page, 'windows');
  const windowsDoc = JSON.parse(await w.reviewText(page));
  assert.deepEqual(windowsDoc.profiles, [{ profile_name: 'Corp VPN' }]);

  await w.chooseOs(page, 'ios');
  await w.goToStep(page, 'Profile Import');
  assert.equal(await checkbox().isChecked(), true);
  const iosDoc = parseDocument(await w.reviewText(page), 'ios');
  assert.deepEqual(iosDoc.profiles, [{ profile_name: 'Corp VPN', kill_switch: true }]);
});

test('Basic auth starts at No and a click redraws with the choice', async (t) => {
  const page = await browser.open(t);
  await w.chooseOs(page, 'ios');
  await w.goToStep(page, 'Proxy');
  const selected = () => w.cards(page).first().locator('.opt.selected').allTextContents();
  const options = await w.cards(page).first().locator('.opt-row > .opt').allTextContents();
  assert.deepEqual(options, ['Yes', 'No']);
  assert.deepEqual(await selected(), ['No']);
  await page.evaluate(() => { document.querySelector('.card').marked = true; });
  await w.chooseInCard(page, 0, 'Basic auth', 'Yes');
  assert.deepEqual(await selected(), ['Yes']);
  assert.equal(await page.evaluate(() => document.querySelector('.card').marked), undefined,
    'the step was drawn again');
  await w.chooseInCard(page, 0, 'Basic auth', 'Yes');
  assert.deepEqual(await selected(), ['Yes']);
});

test('typed text is kept as typed, across redraws and straight into the document', async (t) => {
  const page = await browser.open(t);
  await w.chooseOs(page, 'windows');
  await w.goToStep(page, 'Proxy');
  await w.fillCard(page, 0, { 'Proxy name': '  Office  ' });
  await w.addCard(page);
  await w.fillCard(page, 1, { 'Proxy hostname or IP address': 'proxy.example.net' });
  await page.click('#next');
  await page.click('#prev');
  assert.deepEqual(await names(page, 'Proxy name'), ['  Office  ', '']);
  await w.goToStep(page, 'Profile Import');
  await w.fillCard(page, 0, { 'Profile name': 'Corp VPN' });
  await page.click('#next');
  const doc = JSON.parse(await w.reviewText(page));
  assert.deepEqual(doc.profiles, [{ profile_name: 'Corp VPN' }]);
  assert.deepEqual(doc.proxies, [
    { proxy_name: 'Office', basic_auth: false },
    { proxy_host: 'proxy.example.net', basic_auth: false },
  ]);
});
