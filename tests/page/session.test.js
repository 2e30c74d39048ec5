'use strict';
// Unsaved changes, the question before the answers go, the File menu's page
// events and the program's own questions: through a stub host that delivers
// the window's events as the shell does, and in a plain browser.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const { bridgeScript, saveCalls } = require('./support/bridge');
const o = require('./support/opening');
const w = require('./support/wizard');

const browser = useBrowser();

// A host with the dialog and window sections. Every call waits until the
// test settles it; the test hands the page the window's events through
// deliver(), as the shell does.
const DESKTOP_HOST = `(() => {
  const core = { invoke: record(deferred) };
  const handlers = {};
  return {
    core,
    dialog: { ask: (question) => core.invoke('dialog.ask', question) },
    window: {
      on: (event, handler) => { handlers[event] = handler; },
      deliver: (event) => (handlers[event] ? handlers[event]() : null),
      close: () => core.invoke('window.close', {}),
    },
  };
})()`;

const LEAVE_QUESTION = {
  text: 'Save the configuration before closing?',
  secondaryText: "If you don't save, the changes since the last save will be lost.",
  buttons: ['Close Without Saving', 'Cancel', 'Save\u2026'],
  defaultButton: 2,
  cancelButton: 1,
  destructiveButton: 0,
};
const START_OVER_QUESTION = {
  text: 'Start over without saving?',
  secondaryText: "The answers are cleared; if you don't save, the changes since the last save will be lost.",
  buttons: ['Discard Answers', 'Cancel', 'Save\u2026'],
  defaultButton: 2,
  cancelButton: 1,
  destructiveButton: 0,
};
// The buttons stand in the same order in both questions.
const [CLOSE_WITHOUT_SAVING, CANCEL, SAVE] = [0, 1, 2];

const SITE = JSON.stringify({ settings: { 'enable-dco': true }, 'import-url': 'examplecorp' }, null, 2);

async function desktopPage(t) {
  return browser.open(t, { initScripts: [bridgeScript(DESKTOP_HOST)] });
}

function deliver(page, event) {
  return page.evaluate((name) => window.__HOST__.window.deliver(name), event);
}

async function commands(page) {
  return (await saveCalls(page)).map(([command]) => command);
}

function settle(page, value, fails = false) {
  return page.evaluate(([answer, reject]) => window.__settle(answer, reject), [value, fails]);
}

// The page's calls once they have reached the host.
async function commandsAfterTurn(page) {
  await page.evaluate(() => new Promise((done) => setTimeout(done, 0)));
  return commands(page);
}

async function saveOnReview(page, path) {
  await w.goToStep(page, 'Review & Finish');
  await page.click('#next');
  await settle(page, path);
  await page.waitForFunction(() => document.getElementById('status').textContent !== '');
}

async function typeUrl(page, text) {
  await w.goToStep(page, 'URL / SiteTag Import');
  await w.typeInto(page, w.field(page, 'URL / SiteTag'), text);
}

async function eraseUrl(page, count) {
  await w.goToStep(page, 'URL / SiteTag Import');
  await w.field(page, 'URL / SiteTag').click();
  for (let i = 0; i < count; i += 1) await page.keyboard.press('Backspace');
}

async function opened(page) {
  await o.openThroughHost(page, o.hostFile('/home/admin/site.tlxc', SITE));
  await w.waitForStatus(page, 'Opened site.tlxc.');
}

// [case, what the administrator did, whether the window may close at once]
const CHANGES = [
  ['a fresh page', async () => {}, true],
  ['an operating system chosen', (page) => w.chooseOs(page, 'windows'), false],
  ['saved', async (page) => {
    await w.chooseOs(page, 'windows');
    await typeUrl(page, 'vpn.example.com');
    await saveOnReview(page, '/tmp/saved.tlxc');
  }, true],
  ['saved, then one more letter typed', async (page) => {
    await w.chooseOs(page, 'windows');
    await saveOnReview(page, '/tmp/saved.tlxc');
    await typeUrl(page, 'x');
  }, false],
  ['saved, then a letter typed and erased again', async (page) => {
    await w.chooseOs(page, 'windows');
    await typeUrl(page, 'vpn');
    await saveOnReview(page, '/tmp/saved.tlxc');
    await typeUrl(page, 'x');
    await eraseUrl(page, 1);
  }, true],
  ['saved, then a setting chosen and withdrawn again', async (page) => {
    await w.chooseOs(page, 'windows');
    await saveOnReview(page, '/tmp/saved.tlxc');
    await w.goToStep(page, 'Settings');
    await w.chooseSetting(page, 'VPN protocol', 'TCP');
    await w.chooseSetting(page, 'VPN protocol', 'TCP');
  }, true],
  ['saved, then a setting withdrawn and chosen again after another', async (page) => {
    await w.chooseOs(page, 'windows');
    await w.goToStep(page, 'Settings');
    await w.chooseSetting(page, 'VPN protocol', 'TCP');
    await w.chooseSetting(page, 'theme', 'dark');
    await saveOnReview(page, '/tmp/saved.tlxc');
    await w.goToStep(page, 'Settings');
    await w.chooseSetting(page, 'VPN protocol', 'TCP');
    await w.chooseSetting(page, 'VPN protocol', 'TCP');
  }, true],
  ['saved, then another system chosen', async (page) => {
    await w.chooseOs(page, 'windows');
    await saveOnReview(page, '/tmp/saved.tlxc');
    await w.chooseOs(page, 'macos');
  }, false],
  ['the save cancelled', async (page) => {
    await w.chooseOs(page, 'windows');
    await saveOnReview(page, null);
  }, false],
  ['opened', opened, true],
  ['opened, then a card added', async (page) => {
    await opened(page);
    await w.goToStep(page, 'Profile Import');
    await w.addCard(page);
  }, false],
];

for (const [name, act, closes] of CHANGES) {
  test(`the close request with ${name}: ${closes ? 'closes at once' : 'asks first'}`, async (t) => {
    const page = await desktopPage(t);
    await act(page);
    const before = await commands(page);
    assert.equal(await deliver(page, 'close-request'), closes);
    const asked = (await commandsAfterTurn(page)).slice(before.length);
    assert.deepEqual(asked, closes ? [] : ['dialog.ask']);
  });
}

async function askedToLeave(t) {
  const page = await desktopPage(t);
  await w.chooseOs(page, 'macos');
  await w.goToStep(page, 'Proxy');
  assert.equal(await deliver(page, 'close-request'), false);
  assert.deepEqual((await saveCalls(page)).at(-1), ['dialog.ask', LEAVE_QUESTION]);
  return page;
}

test('"Close Without Saving" closes the window without asking again', async (t) => {
  const page = await askedToLeave(t);
  await settle(page, CLOSE_WITHOUT_SAVING);
  assert.deepEqual(await commandsAfterTurn(page), ['dialog.ask', 'window.close']);
});

test('"Cancel" keeps the window and the answers, and the next close request asks again', async (t) => {
  const page = await askedToLeave(t);
  await settle(page, CANCEL);
  assert.deepEqual(await commandsAfterTurn(page), ['dialog.ask']);
  assert.equal(await w.currentStep(page), 3);
  assert.equal(await deliver(page, 'close-request'), false);
  assert.deepEqual(await commandsAfterTurn(page), ['dialog.ask', 'dialog.ask']);
});

test('one question at a time, however often the window is asked to close', async (t) => {
  const page = await askedToLeave(t);
  assert.equal(await deliver(page, 'close-request'), false);
  assert.equal(await deliver(page, 'close-request'), false);
  assert.deepEqual(await commandsAfterTurn(page), ['dialog.ask']);
});

// [what the save dialog answers, the status, whether the window then closes]
const SAVES = [
  ['a path', '/home/admin/corp.tlxc', false, 'Saved to: /home/admin/corp.tlxc', true],
  ['cancel', null, false, 'Save cancelled.', false],
  ['an error', 'disk full', true, 'Error saving: disk full', false],
];

for (const [name, answer, fails, status, closes] of SAVES) {
  test(`"Save\u2026" shows Review, saves, and with ${name} ${closes ? 'closes' : 'stays'}`, async (t) => {
    const page = await askedToLeave(t);
    await settle(page, SAVE);
    await page.waitForFunction(() => window.__saveCalls.length === 2);
    const [command, args] = (await saveCalls(page))[1];
    assert.equal(command, 'save_config');
    assert.equal(args.defaultName, 'global-config.tlxc');
    assert.equal(await w.currentStep(page), 5);
    assert.equal(await page.evaluate(() => document.activeElement.tagName), 'H1');
    assert.equal(await page.locator('pre.output').textContent(), args.content);
    await settle(page, answer, fails);
    await w.waitForStatus(page, status);
    const after = await commandsAfterTurn(page);
    assert.deepEqual(after.slice(2), closes ? ['window.close'] : []);
    // Once saved, nothing is unsaved.
    assert.equal(await deliver(page, 'close-request'), closes);
  });
}

test('Save\u2026 on the File menu shows Review first and saves only there', async (t) => {
  const page = await desktopPage(t);
  await deliver(page, 'file-save');
  await w.waitForStatus(page, 'Choose the operating system before saving.');
  assert.equal(await w.currentStep(page), 0);

  await w.chooseOs(page, 'ios');
  await w.goToStep(page, 'Proxy');
  await deliver(page, 'file-save');
  assert.equal(await w.currentStep(page), 5);
  assert.equal(await page.evaluate(() => document.activeElement === document.querySelector('#step-body h1')),
    true);
  assert.deepEqual(await commandsAfterTurn(page), [], 'nothing saved unseen');

  await deliver(page, 'file-save');
  const [[command, args]] = await saveCalls(page);
  assert.equal(command, 'save_config');
  assert.equal(args.defaultName, 'ios-app-config.plist');
});

test('Open\u2026 on the File menu asks the host to open', async (t) => {
  const page = await desktopPage(t);
  await deliver(page, 'file-open');
  assert.deepEqual(await commandsAfterTurn(page), ['open_config']);
});

async function freshWelcome(page) {
  return page.evaluate(() => ({
    step: document.querySelector('.dot.active').textContent,
    chosen: Array.from(document.querySelectorAll('.os-option.selected'), (b) => b.textContent),
    next: document.getElementById('next').disabled,
    status: document.getElementById('status').textContent,
  }));
}

const FRESH = { step: 'Welcome', chosen: [], next: true, status: '' };

test('Start Over asks its own question, then shows Welcome with no answers', async (t) => {
  const page = await desktopPage(t);
  await opened(page);
  // Nothing unsaved: no question.
  await deliver(page, 'start-over');
  assert.deepEqual(await freshWelcome(page), FRESH);
  assert.deepEqual(await commandsAfterTurn(page), ['open_config']);

  await w.chooseOs(page, 'windows');
  await typeUrl(page, 'vpn.example.com');
  await deliver(page, 'start-over');
  assert.deepEqual((await saveCalls(page)).at(-1), ['dialog.ask', START_OVER_QUESTION]);
  await settle(page, CANCEL);
  assert.equal(await w.currentStep(page), 1);

  await deliver(page, 'start-over');
  await settle(page, CLOSE_WITHOUT_SAVING);
  await page.waitForFunction(() => document.querySelector('.dot.active').textContent === 'Welcome');
  assert.deepEqual(await freshWelcome(page), FRESH);
  assert.deepEqual(await commands(page), ['open_config', 'dialog.ask', 'dialog.ask']);
  // As after a fresh start: nothing unsaved, and the save proposes the
  // default name again, not the opened file's.
  assert.equal(await deliver(page, 'close-request'), true);
  await w.chooseOs(page, 'windows');
  await w.goToStep(page, 'URL / SiteTag Import');
  assert.equal(await w.field(page, 'URL / SiteTag').inputValue(), '');
  await deliver(page, 'file-save');
  await deliver(page, 'file-save');
  assert.deepEqual((await saveCalls(page)).at(-1)[1], {
    content: '{}', defaultName: 'global-config.tlxc', extension: 'tlxc',
  });
});

test('"Save\u2026" in the Start Over question starts over only once the save succeeded', async (t) => {
  const page = await desktopPage(t);
  await w.chooseOs(page, 'windows');
  await typeUrl(page, 'vpn.example.com');
  for (const [answer, startsOver] of [[null, false], ['/home/admin/corp.tlxc', true]]) {
    await deliver(page, 'start-over');
    await settle(page, SAVE);
    await page.waitForFunction(() => window.__saveCalls.at(-1)[0] === 'save_config');
    assert.equal(await w.currentStep(page), 5);
    await settle(page, answer);
    if (startsOver) {
      await page.waitForFunction(() => document.querySelector('.dot.active').textContent === 'Welcome');
      assert.deepEqual(await freshWelcome(page), FRESH);
    } else {
      await w.waitForStatus(page, 'Save cancelled.');
      assert.equal(await w.currentStep(page), 5);
    }
  }
});

test('the open confirmation is the program\'s own question with "Replace Answers"', async (t) => {
  const page = await desktopPage(t);
  await w.chooseOs(page, 'windows');
  await typeUrl(page, 'vpn.example.com');
  for (const [answer, replaced] of [[0, false], [1, true]]) {
    await o.openThroughHost(page, o.hostFile('/home/admin/site.tlxc', SITE));
    await page.waitForFunction(() => window.__saveCalls.at(-1)[0] === 'dialog.ask');
    assert.deepEqual((await saveCalls(page)).at(-1)[1], {
      text: 'Opening site.tlxc replaces the answers entered so far.',
      buttons: ['Cancel', 'Replace Answers'],
      defaultButton: 1,
      cancelButton: 0,
    });
    await settle(page, answer);
    if (replaced) await w.waitForStatus(page, 'Opened site.tlxc.');
    await w.goToStep(page, 'URL / SiteTag Import');
    assert.equal(await w.field(page, 'URL / SiteTag').inputValue(), replaced ? 'examplecorp' : 'vpn.example.com');
  }
});

test('a question that the host cannot show is cancelled: the window and the answers stay', async (t) => {
  const page = await desktopPage(t);
  await w.chooseOs(page, 'windows');
  const dialogs = o.answerDialogs(page, true);
  assert.equal(await deliver(page, 'close-request'), false);
  await settle(page, 'Another dialog is already open.', true);
  assert.deepEqual(await commandsAfterTurn(page), ['dialog.ask']);
  assert.deepEqual(dialogs, []);
  assert.equal(await page.locator('.os-option.selected').textContent(), 'Windows');
  // And the next request asks again.
  assert.equal(await deliver(page, 'close-request'), false);
  assert.deepEqual(await commandsAfterTurn(page), ['dialog.ask', 'dialog.ask']);
});

// ---- In a browser ---------------------------------------------------------

// Whether closing the tab was held up by the browser's leave-page question.
async function closingAsks(page) {
  let asked = false;
  page.on('dialog', (dialog) => {
    asked = dialog.type() === 'beforeunload';
    dialog.accept();
  });
  await page.close({ runBeforeUnload: true });
  await page.waitForEvent('close');
  return asked;
}

test('in a browser, leaving the page asks only while there are unsaved changes', async (t) => {
  const fresh = await browser.open(t);
  assert.equal(await closingAsks(fresh), false);

  const changed = await browser.open(t);
  await w.chooseOs(changed, 'windows');
  await typeUrl(changed, 'vpn.example.com');
  assert.equal(await closingAsks(changed), true);

  const downloaded = await browser.open(t);
  await w.chooseOs(downloaded, 'windows');
  await w.goToStep(downloaded, 'Review & Finish');
  await Promise.all([downloaded.waitForEvent('download'), downloaded.click('#next')]);
  assert.equal(await closingAsks(downloaded), false);
});

test('in a browser, Ctrl+S saves on Review only and Ctrl+N starts over after asking', async (t) => {
  const page = await browser.open(t);
  await w.chooseOs(page, 'macos');
  await w.goToStep(page, 'Proxy');
  await page.keyboard.press('Control+s');
  assert.equal(await w.currentStep(page), 5);
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Control+s')]);
  assert.equal(download.suggestedFilename(), 'global-config.tlxc');
  await w.waitForStatus(page, 'Downloaded global-config.tlxc (browser mode).');

  // Saved: Start Over asks nothing.
  await page.keyboard.press('Control+n');
  assert.deepEqual(await freshWelcome(page), FRESH);

  await w.chooseOs(page, 'ios');
  let accept = false;
  const dialogs = [];
  page.on('dialog', (dialog) => {
    dialogs.push([dialog.type(), dialog.message()]);
    if (accept) dialog.accept(); else dialog.dismiss();
  });
  await page.keyboard.press('Control+n');
  await page.evaluate(() => 0);
  assert.deepEqual(dialogs, [['confirm', 'Start over without saving? The answers are cleared; '
    + "if you don't save, the changes since the last save will be lost."]]);
  assert.equal(await page.locator('.os-option.selected').textContent(), 'iOS');
  accept = true;
  await page.keyboard.press('Control+n');
  await page.waitForFunction(() => document.querySelectorAll('.os-option.selected').length === 0);
  assert.deepEqual(await freshWelcome(page), FRESH);
});
