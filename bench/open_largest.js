// Runs in the program's page (bench/run sends its text): drops the largest
// document that opening accepts, of the kind of `os`, and measures, from the
// drop, when the status says it was opened, when Review was painted with
// the first part of the document, and the longest time the page did not
// answer on the way.
async function openLargest({ os, limit }) {
  const card = (index) => ({ name: 'Site ' + index, path: os === 'ios' ? 'https://vpn.example.com/profiles/site-' + index + '.tlx' : 'C:\\profiles\\site-' + index + '\\corp.tlx',
    killSwitch: os === 'ios' });
  const documentOf = (count) => TLXDocuments.build({
    os, profiles: Array.from({ length: count }, (_, index) => card(index)), proxies: [], settings: [],
    url: 'examplecorp',
  });
  const size = (text) => new Blob([text]).size;
  let cards = Math.floor(limit / (size(documentOf(1000)) / 1000));
  let text = documentOf(cards);
  while (size(text) > limit) {
    cards -= 50;
    text = documentOf(cards);
  }
  const name = os === 'ios' ? 'largest.plist' : 'largest.tlxc';
  const label = { windows: 'Windows', macos: 'macOS', ios: 'iOS' }[os];
  Array.from(document.querySelectorAll('.os-option')).find((button) => button.textContent === label).click();
  await new Promise((resolve) => setTimeout(resolve, 100));

  // The page answers a key only between its tasks: the longest gap between
  // two turns of a chain of timers, which take their turns with the
  // opening's own tasks, is its longest task.
  let longest = 0;
  let probing = true;
  let last = performance.now();
  const turn = () => {
    const now = performance.now();
    longest = Math.max(longest, now - last);
    last = now;
    if (probing) setTimeout(turn);
  };
  const status = document.getElementById('status');
  const opened = new Promise((resolve) => {
    new MutationObserver((changes, observer) => {
      if (!status.textContent.startsWith('Opened ' + name) && !status.textContent.startsWith('Could not')) return;
      observer.disconnect();
      resolve(performance.now());
    }).observe(status, { childList: true, subtree: true, characterData: true });
  });
  const transfer = new DataTransfer();
  transfer.items.add(new File([text], name));
  const started = performance.now();
  last = started;
  setTimeout(turn);
  document.body.dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: transfer }));
  const answered = await opened;
  // Review builds a document of many cards after it is shown.
  const output = document.querySelector('pre.output');
  if (output) {
    await new Promise((resolve) => {
      const check = () => output.firstChild && !output.hasAttribute('aria-busy');
      if (check()) return resolve();
      new MutationObserver((changes, observer) => {
        if (!check()) return;
        observer.disconnect();
        resolve();
      }).observe(output, { childList: true, attributes: true });
    });
  }
  await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  await new Promise((resolve) => setTimeout(resolve, 0));
  const painted = performance.now();
  probing = false;
  return {
    status: status.textContent.slice(0, 60), bytes: size(text), cards,
    answered: answered - started, painted: painted - started, longest,
  };
}
