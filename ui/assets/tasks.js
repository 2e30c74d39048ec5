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

  // How many runs of steps are under way.
  let running = 0;

  // Runs `steps` in tasks, as long as `wanted` says; null when not.
  async function inTasks(steps, wanted = () => true) {
    running += 1;
    try {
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
    } finally {
      running -= 1;
    }
  }

  function timerTurn() {
    return new Promise((resolve) => setTimeout(resolve, 0));
  }

  // Resolves in a turn of its own once no steps run and no task waits: work
  // that can wait then takes no time from what the page is drawing, such as
  // a long Review after an open.
  async function whenIdle() {
    do await timerTurn();
    while (running > 0 || waitingForTask.length > 0);
  }

  window.TLXTasks = Object.freeze({ inTasks, nextTask, whenIdle });
})();
