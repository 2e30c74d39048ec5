'use strict';
// The shell's own page scripts (shell/scripts/), each loaded as the shell
// installs it: the file called with its values as JSON, before any script of
// the page, over a script message handler that behaves as WebKit's does.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const { shellScript } = require('./support/shell-scripts');

const browser = useBrowser();

// The page is served from here, so that the bridge can be handed an address
// that it is on, or one that it is not.
const PAGE = 'http://app.test/index.html';
const HERE = { protocol: 'http:', host: 'app.test', handler: 'gcw' };

// The shell's own values: the application's address and the handler's name.
const SHELL_BRIDGE = { protocol: 'gcw:', host: 'app', handler: 'gcw' };

// window.webkit.messageHandlers.gcw as WebKit gives it: postMessage takes what
// it can copy and answers with a promise; a message that it cannot copy is
// dropped and its promise never settles. The handler answers each text with
// window.__answer(text): { value } resolves, { error } rejects as WebKit does,
// with an Error whose message is the shell's text.
const WEBKIT_HANDLER = `(() => {
  const posted = [];
  Object.defineProperty(window, '__posted', { value: posted });
  window.__answer = (text) => ({ value: JSON.parse(text) });
  window.webkit = { messageHandlers: { gcw: { postMessage(message) {
    try {
      structuredClone(message);
    } catch (uncopyable) {
      return new Promise(() => {});
    }
    posted.push(message);
    const answer = window.__answer(message);
    return 'error' in answer ? Promise.reject(new Error(answer.error)) : Promise.resolve(answer.value);
  } } } };
})();`;

// A core that records each call and answers null, for the sections that
// stand on the bridge.
const RECORDING_CORE = `(() => {
  const calls = [];
  Object.defineProperty(window, '__calls', { value: calls });
  window.__HOST__ = { core: { invoke(command, args) { calls.push([command, args]); return Promise.resolve(null); } } };
})();`;

// A blank page with `scripts` run before its own, in order.
function open(t, scripts) {
  return browser.open(t, { blank: PAGE, initScripts: scripts });
}

function bridge(t, values = HERE) {
  return open(t, [WEBKIT_HANDLER, shellScript('bridge.js', values)]);
}

test('the bridge posts each call as the JSON text of its command and arguments', async (t) => {
  const page = await bridge(t);
  const answers = await page.evaluate(async () => {
    const invoke = window.__HOST__.core.invoke;
    // Taken before the page's own scripts, which may replace these.
    const [stringify, PageMap] = [JSON.stringify, Map];
    JSON.stringify = () => '"replaced"';
    Map = null;
    try {
      return [
        await invoke('echo', { text: 'é\u2028', list: [1, null, true] }),
        await invoke('echo'),
        await invoke(42, []),
        Object.isFrozen(window.__HOST__.core),
      ];
    } finally {
      [JSON.stringify, Map] = [stringify, PageMap];
    }
  });
  assert.deepEqual(answers, [
    { command: 'echo', args: { text: 'é\u2028', list: [1, null, true] } },
    { command: 'echo', args: {} },
    { command: '42', args: [] },
    true,
  ]);
  assert.deepEqual(await page.evaluate(() => window.__posted.map((text) => typeof text)),
    ['string', 'string', 'string']);
});

test('the bridge rejects with the shell\'s error value, and with any other error as it is', async (t) => {
  const page = await bridge(t);
  const errors = await page.evaluate(async () => {
    const texts = ['"Command echo not found"', '{"code":5,"text":"disk"}', 'not JSON'];
    const errors = [];
    for (const text of texts) {
      window.__answer = () => ({ error: text });
      try {
        await window.__HOST__.core.invoke('echo', {});
      } catch (error) {
        errors.push(error instanceof Error ? ['Error', error.message] : error);
      }
    }
    return errors;
  });
  assert.deepEqual(errors, ['Command echo not found', { code: 5, text: 'disk' }, ['Error', 'not JSON']]);
});

test('the bridge refuses at once what JSON cannot carry, naming its place, and posts nothing', async (t) => {
  const page = await bridge(t);
  const refusals = await page.evaluate(async () => {
    const cycle = { name: 'loop' };
    cycle.self = cycle;
    const cases = [
      { f: () => 1 },
      { list: [1, Symbol('s')] },
      { deep: { count: 10n } },
      cycle,
    ];
    const refusals = [];
    for (const args of cases) {
      try {
        await window.__HOST__.core.invoke('echo', args);
        refusals.push('answered');
      } catch (error) {
        refusals.push(error);
      }
    }
    return refusals;
  });
  assert.deepEqual(refusals.slice(0, 3), [
    'Command echo was refused: args.f is a function, which a call cannot carry',
    'Command echo was refused: args.list[1] is a symbol, which a call cannot carry',
    'Command echo was refused: args.deep.count is a BigInt, which a call cannot carry',
  ]);
  assert.match(refusals[3], /^Command echo was refused: its arguments cannot be written as JSON: .*circular/i);
  assert.deepEqual(await page.evaluate(() => window.__posted), []);
});

test('the bridge sets up nothing on a page at any other address', async (t) => {
  const others = [
    SHELL_BRIDGE,
    { ...HERE, protocol: 'https:' },
    { ...HERE, host: 'app.test:8080' },
    { ...HERE, host: 'other.test' },
  ];
  for (const values of others) {
    const page = await bridge(t, values);
    assert.equal(await page.evaluate(() => typeof window.__HOST__), 'undefined', JSON.stringify(values));
  }
});

test('the bridge posts to the handler of the name it is given', async (t) => {
  const page = await open(t, [WEBKIT_HANDLER.replace('{ gcw: {', '{ other: {'),
    shellScript('bridge.js', { ...HERE, handler: 'other' })]);
  assert.deepEqual(await page.evaluate(() => window.__HOST__.core.invoke('echo', { a: 1 })),
    { command: 'echo', args: { a: 1 } });
});

test('the dialog section calls the dialog commands with their arguments', async (t) => {
  const page = await open(t, [RECORDING_CORE, shellScript('dialog.js')]);
  const calls = await page.evaluate(async () => {
    const dialog = window.__HOST__.dialog;
    const question = { text: 'Replace?', buttons: ['Cancel', 'Replace'], defaultButton: 1 };
    await dialog.message(42);
    await dialog.save();
    await dialog.save({ fileName: 'a.tlxc' });
    await dialog.ask(question);
    await dialog.ask();
    return { calls: window.__calls, frozen: Object.isFrozen(dialog) };
  });
  assert.deepEqual(calls, {
    calls: [
      ['dialog.message', { text: '42' }],
      ['dialog.save', {}],
      ['dialog.save', { fileName: 'a.tlxc' }],
      ['dialog.ask', { text: 'Replace?', buttons: ['Cancel', 'Replace'], defaultButton: 1 }],
      ['dialog.ask', {}],
    ],
    frozen: true,
  });
});

test('the window section hands each event to its handler and answers for the page', async (t) => {
  const page = await open(t, [RECORDING_CORE, shellScript('window.js')]);
  const answers = await page.evaluate(async () => {
    const section = window.__HOST__.window;
    // Taken before the page's own scripts, which may replace it.
    const PageMap = Map;
    Map = null;
    section.on('close-request', () => false);
    section.on('file-open', () => undefined);
    section.on('start-over', () => 'first');
    section.on('start-over', () => 'second');
    section.on('not-a-function', 'text');
    const answers = ['close-request', 'file-open', 'start-over', 'not-a-function', 'unheard']
      .map((event) => section.deliver(event));
    Map = PageMap;
    await section.close();
    return { answers, calls: window.__calls, frozen: Object.isFrozen(section) };
  });
  assert.deepEqual(answers, {
    answers: [false, null, 'second', null, null],
    calls: [['window.close', {}]],
    frozen: true,
  });
});

test('the recovery section keeps the answers, and refuses at once those surely larger than the host keeps', async (t) => {
  // The host's words as they are, whatever they hold.
  const tooLarge = 'The answers are "too" large \u2028 to keep</script>';
  const page = await open(t, [RECORDING_CORE, shellScript('recovery.js', { mostBytes: 40, tooLarge })]);
  const outcome = await page.evaluate(async () => {
    const recovery = window.__HOST__.recovery;
    const cycle = { name: 'loop' };
    cycle.self = cycle;
    const cases = [
      { url: 'vpn' },
      { step: 1, answers: { url: 'x'.repeat(40) } },
      { list: ['a'.repeat(12), 'b'.repeat(12), 'c'.repeat(12)] },
      // Written by its toJSON, which the count does not guess at.
      { toJSON: () => ({}), padding: 'p'.repeat(60) },
      // JSON leaves these members out, so they count for nothing.
      { skipped: undefined, f() {}, [Symbol('s')]: 1, long: undefined },
      // The bridge answers a cycle as ever.
      cycle,
    ];
    const answers = [];
    for (const answersKept of cases) {
      try {
        answers.push(['kept', await recovery.keep(answersKept)]);
      } catch (error) {
        answers.push(['refused', error]);
      }
    }
    await recovery.kept();
    return { answers, commands: window.__calls.map(([command]) => command) };
  });
  assert.deepEqual(outcome.answers, [
    ['kept', null],
    ['refused', tooLarge],
    ['refused', tooLarge],
    ['kept', null],
    ['kept', null],
    ['kept', null],
  ]);
  assert.deepEqual(outcome.commands, [
    'recovery.keep_answers', 'recovery.keep_answers', 'recovery.keep_answers',
    'recovery.keep_answers', 'recovery.kept_answers',
  ]);
});

test('the recovery section hands what stays in memory under the shell\'s member, and takes it back apart', async (t) => {
  // A core whose kept_answers answers with the answers that it took last.
  const core = `(() => {
    const calls = [];
    Object.defineProperty(window, '__calls', { value: calls });
    window.__HOST__ = { core: { invoke(command, args) {
      calls.push([command, args]);
      return Promise.resolve(command === 'recovery.kept_answers' ? { kept: calls.at(-2)[1] } : null);
    } } };
  })();`;
  const page = await open(t, [core, shellScript('recovery.js', { mostBytes: 1 << 20, tooLarge: 'large', memoryOnly: 'inMemory' })]);
  const outcome = await page.evaluate(async () => {
    const recovery = window.__HOST__.recovery;
    const answers = { step: 3 };
    await recovery.keep(answers, { secret: 's' });
    const withMemory = await recovery.kept();
    await recovery.keep(answers);
    const without = await recovery.kept();
    return { sent: window.__calls.map(([, args]) => args), withMemory, without, answers };
  });
  assert.deepEqual(outcome.sent[0], { step: 3, inMemory: { secret: 's' } });
  assert.deepEqual(outcome.withMemory, { kept: { step: 3 }, memoryOnly: { secret: 's' } });
  assert.deepEqual(outcome.without, { kept: { step: 3 } });
  assert.deepEqual(outcome.answers, { step: 3 }, 'the page\'s own answers stay as they were');
});

test('the sections stand on nothing when the page has no bridge', async (t) => {
  const page = await open(t, ['dialog.js', 'window.js', 'recovery.js'].map((file) =>
    shellScript(file, { mostBytes: 1, tooLarge: 'large' })));
  assert.equal(await page.evaluate(() => typeof window.__HOST__), 'undefined');
});

test('all the shell\'s scripts in the shell\'s order give the page one bridge with every section', async (t) => {
  const page = await open(t, [
    WEBKIT_HANDLER,
    shellScript('freeze-prototype.js'),
    shellScript('bridge.js', HERE),
    shellScript('dialog.js'),
    shellScript('window.js'),
    shellScript('recovery.js', { mostBytes: 1 << 20, tooLarge: 'large' }),
  ]);
  const seen = await page.evaluate(async () => ({
    sections: Object.keys(window.__HOST__),
    frozen: Object.isFrozen(Object.prototype),
    asked: await window.__HOST__.dialog.ask({ text: 'Sure?', buttons: ['No'] }),
    posted: window.__posted,
  }));
  assert.deepEqual(seen, {
    sections: ['core', 'dialog', 'window', 'recovery'],
    frozen: true,
    asked: { command: 'dialog.ask', args: { text: 'Sure?', buttons: ['No'] } },
    posted: ['{"command":"dialog.ask","args":{"text":"Sure?","buttons":["No"]}}'],
  });
});
