// Work done as steps: a generator whose every `yield` ends one, so that a
// large document can be read, built or noted in tasks of its own while the
// page goes on answering (tasks.js). A document of usual size is done at
// once, here.
(function () {
  'use strict';

  // Cards, settings or items gone through in a step, when reading or
  // writing a document.
  const ITEMS_PER_STEP = 5000;
  // Cards and settings noted or compared in a step: each runs every rule of
  // the notes over its texts, a few times the work of reading or writing it,
  // so a step takes fewer to last about as long.
  const NOTED_PER_STEP = 2000;

  // Whether a `yield` follows the item at `index` of those noted.
  function endsNotedStep(index) {
    return (index + 1) % NOTED_PER_STEP === 0;
  }

  // Runs `steps` to their end; their answer is the generator's value.
  function finish(steps) {
    for (;;) {
      const step = steps.next();
      if (step.done) return step.value;
    }
  }

  globalThis.TLXSteps = Object.freeze({ ITEMS_PER_STEP, endsNotedStep, finish });
})();
