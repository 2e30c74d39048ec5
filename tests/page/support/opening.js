'use strict';
// Opening a document: through a stub host's open dialog, by dropping files on
// the page, or through the browser's file chooser.

// A host whose every call waits until the test settles it (see bridge.js).
const WAITING_HOST = '{ core: { invoke: record(deferred) } }';

// Presses Ctrl+O and answers the host's open dialog with `answer` (a file
// record, null for a cancelled dialog) or, when `fails`, rejects with it.
async function openThroughHost(page, answer, fails = false) {
  await page.keyboard.press('Control+o');
  await page.evaluate(([value, reject]) => window.__settle(value, reject), [answer, fails]);
}

function hostFile(path, content) {
  return { path, name: path.slice(path.lastIndexOf('/') + 1), content };
}

// Drops files on `target` as a file manager would: each file is
// { name, text } or { name, bytes } (an array of byte values). Tells whether
// the page took the drag over and the drop. Only the page's own script is
// used, so that it runs in every engine's driver.
async function dropFiles(page, files, target = '#step-body') {
  return page.evaluate(([selector, list]) => {
    const element = document.querySelector(selector);
    const transfer = new DataTransfer();
    for (const file of list) {
      const part = file.bytes ? new Uint8Array(file.bytes) : file.text;
      transfer.items.add(new File([part], file.name));
    }
    const fire = (type) => {
      const event = new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer });
      element.dispatchEvent(event);
      return event.defaultPrevented;
    };
    return { dragover: fire('dragenter') && fire('dragover'), drop: fire('drop') };
  }, [target, files]);
}

// Opens the browser's file chooser with `open` (a function that clicks or
// presses what starts it) and picks one file given as { name, text }.
async function chooseInBrowser(page, open, file) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), open()]);
  await chooser.setFiles({ name: file.name, mimeType: 'application/octet-stream', buffer: Buffer.from(file.text) });
  return chooser;
}

// Records every dialog's message and answers it with `accept`: the question
// asked before an open replaces the answers.
function answerDialogs(page, accept) {
  const messages = [];
  page.on('dialog', (dialog) => {
    messages.push(dialog.message());
    if (accept) dialog.accept(); else dialog.dismiss();
  });
  return messages;
}

// Runs in the page, through any engine's driver: once the status line reads
// `status` and Review's notes are drawn (a frame after the list), the
// document and the notes' texts.
async function reviewInPage({ status }) {
  const drawn = () => document.getElementById('status').textContent === status &&
    (!document.querySelector('.review-notes') || document.querySelector('.review-notes li'));
  while (!drawn()) await new Promise((resolve) => requestAnimationFrame(resolve));
  return {
    document: document.querySelector('pre.output').textContent,
    notes: Array.from(document.querySelectorAll('.review-notes li .note-text'), (note) => note.textContent),
  };
}

async function notKeptList(page) {
  return page.locator('#step-body .not-kept li').allTextContents();
}

module.exports = {
  WAITING_HOST, answerDialogs, chooseInBrowser, dropFiles, hostFile, notKeptList, openThroughHost, reviewInPage,
};
