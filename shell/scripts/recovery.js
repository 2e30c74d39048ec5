// The recovery section of the bridge: __HOST__.recovery.keep(answers,
// memoryOnly) hands the host the page's answers to keep, and with them what
// the host may keep for a restart within the run but must never write to
// disk; kept() takes them back after a restart as { kept, memoryOnly } (no
// memoryOnly for the answers of the last session). The shell calls this with
// { mostBytes, tooLarge, memoryOnly }: the most that the host keeps, its
// words for a copy larger than that, and the member of the answers that
// carries what stays in memory.
(function (values) {
  'use strict';
  const host = window.__HOST__;
  if (!host) {
    return;
  }
  const MOST_BYTES = values.mostBytes;
  const TOO_LARGE = values.tooLarge;
  const MEMORY_ONLY = values.memoryOnly;

  // Answers that are surely larger than the host keeps are refused here,
  // with the host's words: writing out the answers of a large document only
  // for the host to refuse them took the page a long task at every change.
  // Every string, key and container is written out, with at least two
  // characters more (quotes, brackets), so these add up to no more than the
  // JSON text. The count stops once past the most, and at a value met
  // before, which the bridge answers as ever.
  function surelyLarger(answers) {
    let size = 0;
    const open = [answers];
    const seen = new Set();
    while (open.length > 0) {
      const value = open.pop();
      if (typeof value === 'string') {
        size += value.length + 2;
      } else if (value !== null && typeof value === 'object' && typeof value.toJSON !== 'function') {
        if (seen.has(value)) return false;
        seen.add(value);
        size += 2;
        if (Array.isArray(value)) {
          for (const item of value) open.push(item);
        } else {
          for (const key of Object.keys(value)) {
            const member = value[key];
            // JSON leaves such members out.
            if (member === undefined || typeof member === 'function' || typeof member === 'symbol') continue;
            size += key.length + 3;
            open.push(member);
          }
        }
      }
      if (size > MOST_BYTES) return true;
    }
    return false;
  }

  function keep(answers, memoryOnly) {
    if (memoryOnly !== undefined && answers !== null && typeof answers === 'object' && !Array.isArray(answers)) {
      answers = Object.assign({}, answers, { [MEMORY_ONLY]: memoryOnly });
    }
    try {
      if (surelyLarger(answers)) return Promise.reject(TOO_LARGE);
    } catch (unreadable) {
      // A member that cannot be read: the bridge says so.
    }
    return host.core.invoke('recovery.keep_answers', answers);
  }

  function kept() {
    return host.core.invoke('recovery.kept_answers', {}).then(function (back) {
      if (!back || !back.kept || !(MEMORY_ONLY in back.kept)) return back;
      const answers = Object.assign({}, back.kept);
      const memoryOnly = answers[MEMORY_ONLY];
      delete answers[MEMORY_ONLY];
      return Object.assign({}, back, { kept: answers, memoryOnly: memoryOnly });
    });
  }

  host.recovery = Object.freeze({ keep: keep, kept: kept });
})
