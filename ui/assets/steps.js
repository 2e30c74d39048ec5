// Work done as steps: a generator whose every `yield` ends one, so that a
// large document can be read, built or noted in tasks of its own while the
// page goes on answering (tasks.js). A document of usual size is done at
// once, here.
(function () {
  'use strict';

  // Cards, settings or members gone through in a step, whether read, written,
  // noted or compared: the slowest of these, noting a card of an iOS
  // document, takes a few microseconds, so a step stays well within the
  // time a task goes on for (tasks.js).
  const ITEMS_PER_STEP = 2000;

  // Whether a step ends after the item at `index`.
  function endsStep(index) {
    return (index + 1) % ITEMS_PER_STEP === 0;
  }

  // Runs `steps` to their end; their answer is the generator's value.
  function finish(steps) {
    for (;;) {
      const step = steps.next();
      if (step.done) return step.value;
    }
  }

  globalThis.TLXSteps = Object.freeze({ endsStep, finish });
})();
