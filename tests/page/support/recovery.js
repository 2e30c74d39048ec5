'use strict';
// A host whose recovery facility keeps and refuses the page's answers as the
// shell's does: the most it keeps and its words for answers past it are
// read from the shell's own source, so the two cannot part.
const fs = require('node:fs');
const path = require('node:path');
const { ROOT } = require('./browser');

function shellLimits() {
  const source = fs.readFileSync(path.join(ROOT, 'shell', 'common', 'page_recovery.hpp'), 'utf8');
  const most = /kMostKeptBytes = (\d+) << (\d+);/.exec(source);
  const tooLarge = /kTooLarge = ("[^"]*");/.exec(source);
  if (!most || !tooLarge) throw new Error('the shell states its limit for kept answers no longer as expected');
  return { mostBytes: Number(most[1]) * 2 ** Number(most[2]), tooLarge: JSON.parse(tooLarge[1]) };
}

// The host keeps the JSON text of the last answers it took in
// window.__hostKept (null when it holds none), every one in window.__kept,
// parsed, and what it was given to keep in memory only with the last of them
// in window.__memoryOnly. `restored` is what it answers the page that asks
// for its kept answers: null for a first load, { kept, memoryOnly } after a
// restart, { kept, lastSession: true } for the answers that the last session
// left on disk, which never hold what was to stay in memory.
// Like the bridge, it refuses what JSON cannot carry. A save is saved at
// once (unless not `savesAtOnce`), other calls wait;
// window.__HOST__.window.deliver(event) hands the page a window event; each
// question asked waits in window.__questions as { question, resolve }.
// save_outcome answers as the host does: null before this host's first save,
// then { answer } of its last one, waiting while one is under way; unless
// `saveOutcome` says what it answers: a value; 'later', when the test calls
// window.__saveOutcome.resolve(value) or .reject(error); or 'refused', as a
// host without the command refuses it.
function recoveringHost(restored, { savesAtOnce = true, saveOutcome } = {}) {
  const { mostBytes, tooLarge } = shellLimits();
  return `(() => {
    const MOST_BYTES = ${mostBytes};
    const TOO_LARGE = ${JSON.stringify(tooLarge)};
    const ANSWERS = new Map([['start_file', null]]);
    const SAVED = '/home/ops/site.tlxc';
    if (${savesAtOnce}) ANSWERS.set('save_config', SAVED);
    const OUTCOME = ${JSON.stringify(saveOutcome === undefined ? { tracked: true } : { given: saveOutcome })};
    let lastSave = null;
    let saveUnderWay = false;
    const saveOutcome = () => {
      if (OUTCOME.tracked) return saveUnderWay ? new Promise(() => {}) : Promise.resolve(lastSave);
      if (OUTCOME.given === 'refused') return Promise.reject('Command save_outcome not found');
      if (OUTCOME.given !== 'later') return Promise.resolve(OUTCOME.given);
      return new Promise((resolve, reject) => {
        Object.defineProperty(window, '__saveOutcome', { value: { resolve, reject } });
      });
    };
    const invoke = (command) => {
      if (command === 'save_outcome') return saveOutcome();
      if (command === 'save_config' && !ANSWERS.has(command)) saveUnderWay = true;
      if (!ANSWERS.has(command)) return new Promise(() => {});
      if (command === 'save_config') lastSave = { answer: SAVED };
      return Promise.resolve(ANSWERS.get(command));
    };
    const handlers = {};
    const questions = [];
    Object.defineProperty(window, '__questions', { value: questions });
    const kept = [];
    let held = null;
    Object.defineProperty(window, '__kept', { value: kept });
    Object.defineProperty(window, '__hostKept', { get: () => held });
    const unwritable = (key, value) => {
      if (['function', 'symbol', 'bigint'].includes(typeof value)) throw new Error(key + ' is ' + typeof value);
      return value;
    };
    window.__HOST__ = {
      core: { invoke },
      window: { on: (event, handler) => { handlers[event] = handler; }, deliver: (event) => handlers[event]() },
      dialog: { ask: (question) => new Promise((resolve) => questions.push({ question, resolve })) },
      recovery: {
        keep: async (answers, memoryOnly) => {
          let text;
          let memoryText = '';
          try {
            text = JSON.stringify(answers === undefined ? {} : answers, unwritable);
            if (memoryOnly !== undefined) memoryText = JSON.stringify(memoryOnly, unwritable);
          } catch (error) {
            throw 'Command recovery.keep_answers was refused: ' + error.message;
          }
          held = null;
          window.__memoryOnly = undefined;
          if (answers === null) return null;
          if (new TextEncoder().encode(text + memoryText).length > MOST_BYTES) throw TOO_LARGE;
          held = text;
          // Each snapshot as inspected, with what is kept in memory only.
          kept.push(Object.assign(JSON.parse(text), memoryText ? { memoryOnly: JSON.parse(memoryText) } : {}));
          window.__memoryOnly = memoryText ? JSON.parse(memoryText) : undefined;
          return null;
        },
        kept: async () => (${JSON.stringify(restored)}),
      },
    };
  })();`;
}

module.exports = { recoveringHost, shellLimits };
