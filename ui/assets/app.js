// Wizard engine: the answers, the steps and their drawing; it lends what the
// page's other scripts need through their attach calls.
(function () {
  'use strict';

  const {
    MAX_PROFILES, MAX_PROXIES, emptyProfile, emptyProxy, emptyAnswers, toPlain, openedAnswers,
  } = TLXAnswers;
  const { el } = TLXElements;

  const OS_CHOICES = [
    { key: 'windows', label: 'Windows', selectable: true },
    { key: 'macos', label: 'macOS', selectable: true },
    { key: 'ios', label: 'iOS', selectable: true },
    { key: 'android', label: 'Android (coming soon)', selectable: false },
  ];

  const BASIC_AUTH_OPTIONS = [
    { value: true, label: 'Yes' },
    { value: false, label: 'No' },
  ];

  const state = emptyAnswers();

  const steps = [
    { id: 'welcome', title: 'Welcome', render: renderWelcome, canNext: () => state.os !== null },
    { id: 'url', title: 'URL / SiteTag Import', render: renderUrl, canNext: always },
    { id: 'profiles', title: 'Profile Import', render: renderProfiles, canNext: always },
    { id: 'proxy', title: 'Proxy', render: renderProxy, canNext: always },
    { id: 'settings', title: 'Settings', render: renderSettings, canNext: always },
    { id: 'review', title: 'Review & Finish', render: renderReview, canNext: always },
  ];

  let current = 0;

  function always() {
    return true;
  }

  // ---- Elements and the status line -------------------------------------

  function byId(id) {
    return document.getElementById(id);
  }

  function platform() {
    return state.os === null ? undefined : TLX_DATA.platforms[state.os];
  }

  function setStatus(msg) {
    const status = byId('status');
    if (status) status.replaceChildren(...statusMessage(msg));
  }

  // Said after whatever the status says already.
  function appendStatus(msg) {
    const status = byId('status');
    if (status) status.append(...statusMessage(msg));
  }

  // WebKitGTK tells assistive technology about a node added to a live region
  // but not about changed text, so each message is a node of its own (a
  // paragraph: a bare span would not be one), and a message repeated is
  // announced again. A file's name or a key in it may hold a character that
  // reorders the message, so such characters show as marks.
  function statusMessage(msg) {
    return msg ? [el('span', { role: 'paragraph' }, TLXMarkedText.draw(msg))] : [];
  }

  // ---- Render cycle ------------------------------------------------------

  const CONTROLS = 'button, input, [tabindex]';

  // Redrawing replaces the control that had the focus; keyboard users would
  // otherwise land at the top of the page after every choice.
  function focusedControlIndex(body) {
    return Array.from(body.querySelectorAll(CONTROLS)).indexOf(document.activeElement);
  }

  function restoreFocus(body, index) {
    const controls = Array.from(body.querySelectorAll(CONTROLS));
    for (let i = Math.min(index, controls.length - 1); i >= 0; i -= 1) {
      if (!controls[i].disabled) {
        controls[i].focus();
        return;
      }
    }
  }

  function renderProgress(progress) {
    progress.replaceChildren();
    steps.forEach((step, index) => {
      let classes = 'dot';
      if (index === current) classes += ' active';
      if (index < current) classes += ' done';
      const props = { class: classes, text: step.title, role: 'listitem' };
      if (index === current) props['aria-current'] = 'step';
      progress.appendChild(el('span', props));
    });
  }

  // The heading takes the focus after a step change, never by Tab: a screen
  // reader then announces the new step and Tab goes on into it, as the
  // platform's own assistant moves the focus into its new page.
  function stepHeading(body) {
    return body.querySelector('h1');
  }

  function focusStepHeading() {
    stepHeading(byId('step-body')).focus();
  }

  function render() {
    const step = steps[current];
    const body = byId('step-body');
    const prev = byId('prev');
    const next = byId('next');
    const focusIndex = focusedControlIndex(body);

    renderProgress(byId('progress'));
    body.replaceChildren();
    step.render(body);
    stepHeading(body).tabIndex = -1;

    prev.style.visibility = current === 0 ? 'hidden' : '';
    next.textContent = current === steps.length - 1 ? 'Create Config!' : 'Next >';
    next.disabled = !step.canNext();
    setStatus('');

    if (focusIndex >= 0) restoreFocus(body, focusIndex);
    answersChanged();
  }

  // Called at each change of the answers: keep.js hands them to the host.
  const changeListeners = [];

  function answersChanged() {
    changeListeners.forEach((listener) => listener());
  }

  function goNext() {
    if (!steps[current].canNext()) return;
    if (current === steps.length - 1) {
      runTask(TLXSaving.createConfig, TLXSaving.savingFailed);
      return;
    }
    current += 1;
    render();
    focusStepHeading();
  }

  function goPrev() {
    if (current === 0) return;
    current -= 1;
    render();
    focusStepHeading();
  }

  function showReview() {
    current = steps.length - 1;
    render();
    focusStepHeading();
  }

  // Welcome with no answers, as after a fresh start.
  function startOver() {
    Object.assign(state, emptyAnswers());
    opened = null;
    current = 0;
    render();
    focusStepHeading();
  }

  // ---- Groups of choices -------------------------------------------------

  const NEXT_KEYS = ['ArrowRight', 'ArrowDown'];
  const PREVIOUS_KEYS = ['ArrowLeft', 'ArrowUp'];

  // One Tab stop for a group of option buttons: the chosen one, else the
  // default, else the first; the arrow keys, Home and End move the focus
  // among them, and the one last focused stays the Tab stop. Space and Enter
  // act on a button as before.
  function rovingGroup(group) {
    const options = Array.from(group.querySelectorAll('button:not([disabled])'));
    const stop = options.find((o) => o.getAttribute('aria-pressed') === 'true') ||
      options.find((o) => o.classList.contains('default')) || options[0];
    const makeStop = (option) => options.forEach((o) => { o.tabIndex = o === option ? 0 : -1; });
    makeStop(stop);
    group.addEventListener('focusin', (event) => makeStop(event.target));
    group.addEventListener('keydown', (event) => {
      if (event.altKey || event.ctrlKey || event.metaKey) return;
      const index = options.indexOf(event.target);
      const target = optionAfterKey(options, index, event.key);
      if (index < 0 || !target) return;
      event.preventDefault();
      target.focus();
    });
    return group;
  }

  function optionAfterKey(options, index, key) {
    const count = options.length;
    if (NEXT_KEYS.includes(key)) return options[(index + 1) % count];
    if (PREVIOUS_KEYS.includes(key)) return options[(index - 1 + count) % count];
    if (key === 'Home') return options[0];
    if (key === 'End') return options[count - 1];
    return null;
  }

  // What a default option is described by. WebKitGTK drops aria-description
  // but reads a description that aria-describedby points at, hidden or not.
  const DEFAULT_NOTE_ID = 'default-note';

  function defaultNote() {
    return el('span', { id: DEFAULT_NOTE_ID, hidden: '', text: 'default' });
  }

  // ---- Welcome -----------------------------------------------------------

  function osButton(choice) {
    const selected = state.os === choice.key;
    let classes = 'os-option';
    if (selected) classes += ' selected';
    if (!choice.selectable) classes += ' disabled';
    const props = { class: classes, text: choice.label, type: 'button' };
    if (choice.selectable) {
      props['aria-pressed'] = String(selected);
      props.onclick = () => {
        state.os = choice.key;
        render();
      };
    } else {
      props.disabled = 'true';
    }
    return el('button', props);
  }

  function renderWelcome(body) {
    body.appendChild(el('h1', { text: 'Welcome to the Tunnelix Connect Global Config Wizard' }));
    body.appendChild(el('p', {
      class: 'lead',
      id: 'os-lead',
      text: "Select the app's operating system:",
    }));
    const list = el('div', { class: 'os-list', role: 'group', 'aria-labelledby': 'os-lead' },
      OS_CHOICES.map(osButton));
    body.appendChild(rovingGroup(list));
    body.appendChild(TLXOpening.openButton());
  }

  // ---- Field builders ----------------------------------------------------

  // Each input carries its caption as its accessible name, because the
  // caption element beside it is not bound to it.
  function fieldInput(type, label, value, onChange, placeholder) {
    const input = el('input', {
      type,
      value: value || '',
      placeholder: placeholder || '',
      'aria-label': label,
      oninput: (event) => onChange(event.target.value),
    });
    return el('div', { class: 'field' }, [el('label', { text: label }), input]);
  }

  function fieldText(label, value, onChange, placeholder) {
    return fieldInput('text', label, value, onChange, placeholder);
  }

  function fieldPassword(label, value, onChange, placeholder) {
    return fieldInput('password', label, value, onChange, placeholder);
  }

  function fieldCheckbox(label, value, onChange) {
    const props = {
      type: 'checkbox',
      'aria-label': label,
      onchange: (event) => onChange(event.target.checked),
    };
    if (value === true) props.checked = '';
    return el('div', { class: 'field check' }, [el('input', props), el('label', { text: label })]);
  }

  function optionButton(option, selected, onClick, extraClass) {
    let classes = 'opt';
    if (selected) classes += ' selected';
    else if (extraClass) classes += ' ' + extraClass;
    const props = {
      class: classes,
      text: option.label,
      type: 'button',
      'aria-pressed': String(selected),
      onclick: onClick,
    };
    if (extraClass === 'default' && !selected) props['aria-describedby'] = DEFAULT_NOTE_ID;
    return el('button', props);
  }

  function fieldChoice(label, options, value, onChange) {
    const buttons = options.map((option) =>
      optionButton(option, option.value === value, () => onChange(option.value)));
    return el('div', { class: 'field' }, [
      el('label', { text: label }),
      rovingGroup(el('div', { class: 'opt-row', role: 'group', 'aria-label': label }, buttons)),
    ]);
  }

  function removeHeader(onClick, name) {
    return el('div', { class: 'card-header' }, [
      el('button', {
        class: 'remove',
        text: 'Remove',
        type: 'button',
        'aria-label': name,
        onclick: onClick,
      }),
    ]);
  }

  function addButton(enabled, onclick, name) {
    const props = { class: 'add-btn', text: '+', type: 'button', 'aria-label': name };
    if (enabled) props.onclick = onclick;
    else props.disabled = 'true';
    return el('button', props);
  }

  // Focus the first input of the card just added, so typing can start at once.
  function focusLastCard(body) {
    const cards = body.querySelectorAll('.repeat-list > .card');
    const input = cards[cards.length - 1].querySelector('input');
    input.focus();
  }

  // The profile and proxy steps: a heading, a lead, one card per record, the
  // "+" button while the list is below its limit, and a hint.
  function renderCardStep(body, step) {
    const { list, noun } = step;
    body.appendChild(el('h1', { text: step.title }));
    body.appendChild(el('p', { class: 'lead', text: step.lead }));
    const cards = list.map((record, index) => {
      const parts = [];
      if (list.length > 1) {
        parts.push(removeHeader(() => {
          list.splice(index, 1);
          render();
        }, 'Remove ' + noun + ' ' + (index + 1)));
      }
      return el('div', { class: 'card' }, parts.concat(step.makeCard(record)));
    });
    body.appendChild(el('div', { class: 'repeat-list' }, cards));
    body.appendChild(addButton(list.length < step.max, () => {
      list.push(step.makeEmpty());
      render();
      focusLastCard(body);
    }, 'Add ' + noun));
    body.appendChild(el('p', { class: 'hint', text: step.hint }));
  }

  // ---- URL / SiteTag, profiles, proxies -----------------------------------

  function renderUrl(body) {
    body.appendChild(el('h1', { text: 'URL / SiteTag Import' }));
    body.appendChild(el('p', {
      class: 'lead',
      text: "Pre-populate the server URL or SiteTag so your users don't have to type it every time:",
    }));
    body.appendChild(fieldText('URL / SiteTag', state.url, (text) => {
      state.url = text;
    }, 'https://vpn.example.com  or  SiteTag'));
    body.appendChild(el('p', { class: 'hint', text: "Leave empty and press Next if you don't need this." }));
  }

  function profileCard(record) {
    const fields = [
      fieldText('Profile name', record.name, (text) => {
        record.name = text;
      }, 'e.g. Corp VPN'),
      fieldText('Path or https link to your .tlx file', record.path, (text) => {
        record.path = text;
      }, 'C:\\profiles\\corp.tlx  or  https://...'),
    ];
    if (platform().killSwitch) {
      fields.push(fieldCheckbox('Enable kill switch for this profile (iOS)', record.killSwitch,
        (checked) => {
          record.killSwitch = checked;
        }));
    }
    return fields;
  }

  function renderProfiles(body) {
    renderCardStep(body, {
      title: 'Profile Import',
      lead: 'Add the .tlx profiles you want preconfigured (up to 10).',
      list: state.profiles,
      max: MAX_PROFILES,
      makeEmpty: emptyProfile,
      makeCard: profileCard,
      noun: 'profile',
      hint: "If you don't need a profile, just leave everything empty and press Next.",
    });
  }

  function proxyCard(record) {
    return [
      fieldText('Proxy name', record.name, (text) => {
        record.name = text;
      }, 'e.g. Office proxy'),
      fieldText('Proxy hostname or IP address', record.host, (text) => {
        record.host = text;
      }, 'proxy.example.com'),
      fieldText('Proxy port', record.port, (text) => {
        record.port = text;
      }, '8080'),
      fieldText('Username', record.username, (text) => {
        record.username = text;
      }, 'optional'),
      fieldPassword('Password', record.password, (text) => {
        record.password = text;
      }, 'optional'),
      fieldChoice('Basic auth', BASIC_AUTH_OPTIONS, record.basicAuth, (value) => {
        record.basicAuth = value;
        render();
      }),
    ];
  }

  function renderProxy(body) {
    renderCardStep(body, {
      title: 'Proxy',
      lead: 'Preconfigure proxy servers (up to 10). Same fields on every OS.',
      list: state.proxies,
      max: MAX_PROXIES,
      makeEmpty: emptyProxy,
      makeCard: proxyCard,
      noun: 'proxy',
      hint: "If you don't need proxies, leave everything empty and press Next.",
    });
  }

  // ---- Settings ----------------------------------------------------------

  function holdsChoice(key, value) {
    return state.settings.has(key) && state.settings.get(key) === value;
  }

  // A second click on the chosen value withdraws the choice.
  function toggleChoice(key, value) {
    if (holdsChoice(key, value)) state.settings.delete(key);
    else state.settings.set(key, value);
    render();
  }

  function settingOption(setting, option) {
    const selected = holdsChoice(setting.key, option.value);
    const isDefault = !state.settings.has(setting.key) && setting.default === option.value;
    return optionButton(option, selected, () => toggleChoice(setting.key, option.value),
      isDefault ? 'default' : '');
  }

  // A stored value that is none of the options (only an opened file can hold
  // one) shows as one more chosen option, so it can be seen and replaced.
  function shownOptions(setting) {
    if (!state.settings.has(setting.key)) return setting.options;
    const value = state.settings.get(setting.key);
    if (setting.options.some((option) => option.value === value)) return setting.options;
    const visible = typeof value === 'string' && value.trim() !== '';
    return setting.options.concat({ value, label: visible ? value : JSON.stringify(value) });
  }

  function renderSettings(body) {
    const entry = platform();
    body.appendChild(el('h1', { text: 'Settings' }));
    body.appendChild(el('p', {
      class: 'lead',
      text: 'Showing settings available on ' + entry.label +
        '. Default values (highlighted) apply for anything left unselected.',
    }));
    const boxes = entry.settings.map((setting) => el('div', { class: 'setting' }, [
      el('div', { class: 'setting-label', text: setting.label }),
      rovingGroup(el('div', { class: 'opt-row', role: 'group', 'aria-label': setting.label },
        shownOptions(setting).map((option) => settingOption(setting, option)))),
    ]));
    body.appendChild(el('div', { class: 'settings-grid' }, boxes));
    body.appendChild(defaultNote());
  }

  // Answers of more cards and settings than this are built into their
  // document in tasks of their own, while Review is shown, and their notes
  // follow it: building a document of 4 MiB and making every card's notes at
  // once kept the page from answering for a quarter of a second.
  const BUILD_AT_ONCE_PARTS = 1000;

  function hasManyParts(answers) {
    return answers.profiles.length + answers.proxies.length + answers.settings.size > BUILD_AT_ONCE_PARTS;
  }

  function renderReview(body) {
    body.appendChild(el('h1', { text: 'Review & Finish' }));
    body.appendChild(el('p', { class: 'lead', text: 'Please review your final configuration:' }));
    const output = body.appendChild(el('pre', {
      class: 'output',
      // Focusable so the document can be scrolled from the keyboard.
      tabindex: '0',
      role: 'region',
      'aria-label': 'Configuration document',
    }));
    const copyRow = body.appendChild(TLXCopy.controls({
      isPlist: platform().output === 'plist', documentText: () => TLXBuilder.build(state), setStatus,
    }));
    const many = hasManyParts(state);
    // Notes redrawn in place after "Leave out" are drawn at once.
    const notesLater = many && !notesInPlace;
    if (many) runTask(() => showBuiltLater(output, notesLater ? copyRow : null), couldNotShowReview);
    else showDocument(output, TLXBuilder.build(state));
    if (!notesLater) renderNotes(body);
    TLXNotesView.renderNotKept(body, opened);
    if (!TLXHostCalls.hostCore() && TLXTabStore.holds()) body.appendChild(el('p', { class: 'tab-kept', text: TAB_KEPT }));
  }

  const TAB_KEPT = 'In this browser the answers are kept in this tab until it is closed, so that a reload ' +
    'keeps them; passwords are not kept.';

  // A long document is shown in parts: laying it all out at once kept the
  // page from answering for seconds.
  function showDocument(output, text) {
    TLXDocumentView.show(output, text, TLXMarkedText.draw);
  }

  // The document built in tasks, then shown, and then the notes after
  // `copyRow` (unless null), while this Review is shown.
  async function showBuiltLater(output, copyRow) {
    const shown = () => output.isConnected;
    output.setAttribute('aria-busy', 'true');
    await TLXTasks.nextTask();
    const text = await TLXTasks.inTasks(TLXBuilder.buildingSteps(state), shown);
    if (text === null) return;
    showDocument(output, text);
    output.removeAttribute('aria-busy');
    if (copyRow) await renderNotesLater(copyRow);
  }

  // ---- Review: notes ----------------------------------------------------

  // The notes are made in review-notes.js. "Leave out" is the one note that
  // changes an answer; the notes are then redrawn in place and the focus
  // goes on from the note that was left out.
  let notesInPlace = false;

  // The opened file's answers are made into the wizard's shape once, for
  // the notes and the changes alike: for a large file that is a long copy.
  function renderNotes(body) {
    const file = openedAnswers(opened);
    drawNotes(body, TLXReviewNotes.notesFor(state, file), file && TLXChanges.changesSince(file.answers, state));
  }

  function drawNotes(body, notes, changes) {
    TLXNotesView.render(body, {
      notes,
      inPlace: notesInPlace,
      onLeaveOut: leaveOut,
      opened: opened && { name: opened.name, changes },
    });
  }

  // Unless the page has gone on from this Review meanwhile.
  async function renderNotesLater(copyRow) {
    const shown = () => copyRow.isConnected;
    await TLXTasks.nextTask();
    const file = openedAnswers(opened);
    const notes = await TLXTasks.inTasks(TLXReviewNotes.notesInSteps(state, file), shown);
    const changes = file && await TLXTasks.inTasks(TLXChanges.changesInSteps(file.answers, state), shown);
    if (!shown()) return;
    const drawn = document.createDocumentFragment();
    drawNotes(drawn, notes, changes);
    copyRow.after(drawn);
  }

  function leaveOut(note, index) {
    state.settings.delete(note.leaveOut.key);
    notesInPlace = true;
    render();
    notesInPlace = false;
    if (!TLXNotesView.focusNoteFrom(byId('step-body'), index)) focusStepHeading();
    setStatus('Left out ' + note.leaveOut.label + '.');
  }

  // ---- Tasks -------------------------------------------------------------

  // A task that nobody awaits ends in a status whatever fails in it, never
  // in a half-drawn step with nothing said. It starts at once, as a call
  // would.
  function runTask(task, failedStatus) {
    new Promise((resolve) => resolve(task()))
      .catch((failure) => setStatus(failedStatus(TLXHostCalls.reasonOf(failure))));
  }

  function couldNotShowReview(reason) {
    return 'Could not show the document: ' + reason + '.';
  }

  // ---- The file opened (opening.js) and kept answers (restore.js) --------

  // The file opened last: its name, its folder (none for a file dropped or
  // picked in a browser, which has no path), the places left out of it and
  // the answers read from it as plain data, which Review compares with the
  // answers now and which the host keeps with them.
  let opened = null;

  function openedStatus() {
    let text = 'Opened ' + opened.name + '.';
    if (state.os === null) text += ' Choose Windows or macOS for it.';
    if (opened.notKept.length > 0) {
      text += ' ' + TLXReader.notKeptHeading(opened.name) + ' ' +
        TLXLists.cappedTexts(opened.notKept, TLXLists.SPOKEN_ITEMS).join('; ');
    }
    return text;
  }

  // The answers read from `file` (its name and folder) replace the wizard's,
  // and Review or Welcome shows them; should drawing them fail, the answers
  // of before come back.
  function takeOpened(file, read) {
    const before = { answers: { ...state }, opened, current, saved: TLXSession.savedMark() };
    try {
      opened = {
        name: file.name, folder: file.folder, notKept: read.notKept,
        answers: { ...toPlain(read.answers), portsAsText: read.portsAsText },
      };
      Object.assign(state, read.answers);
      TLXSession.settle();
      current = state.os === null ? 0 : steps.length - 1;
      render();
      focusStepHeading();
      setStatus(openedStatus());
    } catch (failure) {
      // The answers of before, as they were drawn.
      Object.assign(state, before.answers);
      opened = before.opened;
      current = before.current;
      TLXSession.settleAs(before.saved);
      render();
      setStatus(TLXRefusals.couldNotOpen(file.name, TLXHostCalls.reasonOf(failure)));
    }
  }

  // Kept answers, and the file they were opened from, back in place, on
  // their step.
  function showKept(answers, file, step) {
    Object.assign(state, answers);
    opened = file;
    current = Math.min(Math.max(step, 0), steps.length - 1);
    render();
    focusStepHeading();
  }

  // ---- Start -------------------------------------------------------------

  window.addEventListener('DOMContentLoaded', () => {
    byId('next').addEventListener('click', goNext);
    byId('prev').addEventListener('click', goPrev);
    TLXOpening.attach({ answers: () => state, takeOpened, setStatus, runTask });
    TLXSaving.attach({ answers: () => state, platform, opened: () => opened, setStatus, changed: answersChanged });
    TLXSession.attach({
      answers: () => state,
      hasPlatform: () => state.os !== null,
      onReview: () => current === steps.length - 1,
      showReview,
      startOver,
      createConfig: TLXSaving.createConfig,
      open: TLXOpening.startOpen,
      openHandedOver: TLXOpening.openStartFile,
      setStatus,
    });
    render();
    TLXOpening.openStartFile();
    TLXRestore.attach({
      answers: () => state,
      opened: () => opened,
      step: () => current,
      show: showKept,
      setStatus,
      appendStatus,
      runTask,
    }, (listener) => changeListeners.push(listener));
  });
})();
