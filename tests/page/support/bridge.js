'use strict';
// Stub script bridges, installed before the page's own scripts run.

// `host` is the source text of the value given to window.__HOST__. Inside
// it, record(fn) wraps an invoke function so that each call lands in
// window.__saveCalls; settle(value, fails) finishes a call made through
// `deferred` at the moment the test chooses.
function bridgeScript(host) {
  return `(() => {
    // A host started without a document, unless the test's host answers
    // start_file itself (it says so with startFile: true): the call then
    // stays out of the recorded ones.
    const answerNoStartFile = (host) => {
      const core = host && host.core;
      if (!core || typeof core.invoke !== 'function' || host.startFile) return;
      const invoke = core.invoke;
      core.invoke = function (command, ...rest) {
        return command === 'start_file' ? Promise.resolve(null) : invoke.call(this, command, ...rest);
      };
    };
    const calls = [];
    const pending = [];
    const record = (fn) => function (...args) {
      calls.push(args);
      return fn.apply(this, args);
    };
    const deferred = () => new Promise((resolve, reject) => pending.push({ resolve, reject }));
    Object.defineProperty(window, '__saveCalls', { value: calls });
    Object.defineProperty(window, '__settle', {
      value: (value, fails) => {
        const call = pending.shift();
        if (fails) call.reject(value); else call.resolve(value);
      },
    });
    window.__HOST__ = ${host};
    answerNoStartFile(window.__HOST__);
  })();`;
}

async function saveCalls(page) {
  return page.evaluate(() => window.__saveCalls);
}

module.exports = { bridgeScript, saveCalls };
