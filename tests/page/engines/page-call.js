'use strict';
// One call of a table's page function, as the same script text for every
// engine. The argument goes in and the answer comes out as JSON text, so that
// each engine's own way of handing values over (which may mend a lone
// surrogate or drop an undefined) never changes what a case sees.

// The expression that calls `fn` (a function expression or declaration, whose
// source is sent) with `arg` and gives the JSON text of { ok } or { error }.
function callSource(fn, arg) {
  const argument = JSON.stringify(JSON.stringify(arg === undefined ? null : arg));
  return `(async () => {
    try {
      const answer = await (${fn.toString()})(JSON.parse(${argument}));
      return JSON.stringify({ ok: answer === undefined ? null : answer });
    } catch (error) {
      const text = String(error);
      const stack = (error && error.stack) || '';
      // Only Chromium's stack begins with the message.
      return JSON.stringify({ error: stack.startsWith(text) ? stack : text + '\\n' + stack });
    }
  })()`;
}

// The same call as the body of an async function, as the web views run it.
function bodySource(fn, arg) {
  return `return await ${callSource(fn, arg)};`;
}

// The answer in a text from callSource; what the page threw is thrown here.
function answerOf(text, engine) {
  const answer = JSON.parse(text);
  if ('error' in answer) throw new Error(`in ${engine}: ${answer.error}`);
  return answer.ok;
}

module.exports = { answerOf, bodySource, callSource };
