// Work done as steps: a generator whose every `yield` ends one, so that a
// large document can be read, built or noted in tasks of its own while the
// page goes on answering. A document of usual size is done at once.
(function () {
  'use strict';

  // Runs `steps` to their end; their answer is the generator's value.
  function finish(steps) {
    for (;;) {
      const step = steps.next();
      if (step.done) return step.value;
    }
  }

  // A task of its own, posted as a message: a chain of timers would wait
  // longer between its tasks the longer it runs.
  const taskChannel = new MessageChannel();
  const waitingForTask = [];
  taskChannel.port1.onmessage = () => waitingForTask.shift()();

  function nextTask() {
    return new Promise((resolve) => {
      waitingForTask.push(resolve);
      taskChannel.port2.postMessage(null);
    });
  }

  // A task goes on with the next step until it has taken this long: each
  // task switch costs time of its own.
  const TASK_MS = 30;

  // Runs `steps` in tasks, as long as `wanted` says; null when not.
  async function inTasks(steps, wanted = () => true) {
    let started = performance.now();
    for (;;) {
      if (!wanted()) return null;
      const step = steps.next();
      if (step.done) return step.value;
      if (performance.now() - started >= TASK_MS) {
        await nextTask();
        started = performance.now();
      }
    }
  }

  window.TLXSteps = Object.freeze({ finish, inTasks, nextTask });
})();
