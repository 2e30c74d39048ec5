// The window section of the bridge: the page listens to its window's events
// with __HOST__.window.on(event, handler) and closes it with close(); the
// shell hands it each event through deliver(event).
(function () {
  'use strict';
  const host = window.__HOST__;
  if (!host) {
    return;
  }
  // Taken before the page's own scripts run, which might replace it.
  const Handlers = Map;
  const handlers = new Handlers();

  // One handler for each event; a later one replaces it.
  function on(event, handler) {
    handlers.set(String(event), handler);
  }

  // The handler's value is the page's answer.
  function deliver(event) {
    const handler = handlers.get(event);
    if (typeof handler !== 'function') {
      return null;
    }
    const answer = handler();
    return answer === undefined ? null : answer;
  }

  function close() {
    return host.core.invoke('window.close', {});
  }

  host.window = Object.freeze({ on: on, deliver: deliver, close: close });
})
