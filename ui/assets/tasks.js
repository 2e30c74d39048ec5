// Work done as steps (steps.js), driven in tasks of the page's event loop:
// each task goes on with the next step until it has taken its time, and the
// page answers keys between them.
(function () {
  'use strict';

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

  window.TLXTasks = Object.freeze({ inTasks, nextTask });
})();
