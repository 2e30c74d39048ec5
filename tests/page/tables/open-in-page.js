'use strict';
// Runs in the page, in any engine: opens `file` ({ name, text } or
// { name, bytes }, with `os`, the label of a system to choose first, if
// given) by dropping it on the page, as a file manager would, and
// answers what the administrator is told: the status line and the "Not
// kept" list, with the milliseconds from the drop to the status.
async function openByDrop(file) {
  const status = document.getElementById('status');
  // A table's files replace each other's answers without asking.
  window.confirm = () => true;
  if (file.os) {
    Array.from(document.querySelectorAll('.os-option')).find((button) => button.textContent === file.os).click();
  }
  const told = new Promise((resolve) => {
    new MutationObserver((changes, observer) => {
      observer.disconnect();
      resolve();
    }).observe(status, { childList: true });
  });
  const transfer = new DataTransfer();
  transfer.items.add(new File([file.bytes ? new Uint8Array(file.bytes) : file.text], file.name));
  const started = performance.now();
  document.body.dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: transfer }));
  await told;
  const ms = performance.now() - started;
  const notKept = Array.from(document.querySelectorAll('#step-body .not-kept li'), (item) => item.textContent);
  return { answer: { status: status.textContent, notKept }, ms };
}

module.exports = { openByDrop };
