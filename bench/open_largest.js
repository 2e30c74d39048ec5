// Runs in the program's page (bench/run sends its text): drops a large
// document that opening accepts, of the kind of `os`, and measures, from the
// drop, when the status says it was opened, when Review was painted with
// the first part of the document, and the longest time the page did not
// answer on the way. `shape` "cards" is the largest document of cards;
// "settings" one of 150,000 settings that no platform offers, and "members"
// one of 250,000 top-level members that the wizard does not know.
async function openLargest({ os, limit, shape = 'cards' }) {
  const LONG_TASK_MS = 50;
  const QUIET_MS = 500;
  const card = (index) => ({ name: 'Site ' + index, path: os === 'ios' ? 'https://vpn.example.com/profiles/site-' + index + '.tlx' : 'C:\\profiles\\site-' + index + '\\corp.tlx',
    killSwitch: os === 'ios' });
  const documentOf = (count) => TLXDocuments.build({
    os, profiles: Array.from({ length: count }, (_, index) => card(index)), proxies: [], settings: [],
    url: 'examplecorp',
  });
  const size = (text) => new Blob([text]).size;
  const numbered = (count, prefix, value) => Array.from({ length: count },
    (_, index) => '"' + prefix + String(index).padStart(6, '0') + '":' + value).join(',');
  const largestOfCards = () => {
    let count = Math.floor(limit / (size(documentOf(1000)) / 1000));
    let built = documentOf(count);
    while (size(built) > limit) {
      count -= 50;
      built = documentOf(count);
    }
    return { text: built, cards: count };
  };
  const { text, cards } = {
    cards: largestOfCards,
    settings: () => ({ text: '{"settings":{' + numbered(150000, 'x-', '"on"') + '}}', cards: 0 }),
    members: () => ({ text: '{' + numbered(250000, 'm-', '10') + '}', cards: 0 }),
  }[shape]();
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
  let lastLong = last;
  const turn = () => {
    const now = performance.now();
    longest = Math.max(longest, now - last);
    if (now - last > LONG_TASK_MS) lastLong = now;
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
  // Review's later parts (the rest of a long document, its notes) follow in
  // tasks of their own: the longest task counts until the page has answered
  // promptly for a while.
  await new Promise((resolve) => {
    const quiet = () => {
      if (performance.now() - lastLong >= QUIET_MS) resolve();
      else setTimeout(quiet, QUIET_MS / 10);
    };
    quiet();
  });
  probing = false;
  return {
    status: status.textContent.slice(0, 60), bytes: size(text), cards,
    answered: answered - started, painted: painted - started, longest,
  };
}
