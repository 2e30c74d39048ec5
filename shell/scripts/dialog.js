// The dialog section of the bridge: __HOST__.dialog.message(text),
// save(options) and ask(question).
(function () {
  'use strict';
  const host = window.__HOST__;
  if (!host) {
    return;
  }

  function message(text) {
    return host.core.invoke('dialog.message', { text: String(text) });
  }

  function save(options) {
    return host.core.invoke('dialog.save', options === undefined ? {} : options);
  }

  // question: { text, secondaryText, buttons, defaultButton, cancelButton,
  // destructiveButton }; answers the index of the button chosen.
  function ask(question) {
    return host.core.invoke('dialog.ask', question === undefined ? {} : question);
  }

  host.dialog = Object.freeze({ message: message, save: save, ask: ask });
})
