// Wizard engine: state, steps, rendering, the two documents and saving.
(function () {
  'use strict';

  const MAX_PROFILES = 10;
  const MAX_PROXIES = 10;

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

  function emptyProfile() {
    return { name: '', path: '', killSwitch: false };
  }

  function emptyProxy() {
    return { name: '', host: '', port: '', basicAuth: false, username: '', password: '' };
  }

  const state = {
    os: null,
    profiles: [emptyProfile()],
    url: '',
    proxies: [emptyProxy()],
    // A Map keeps insertion order for every key, which the documents rely on.
    settings: new Map(),
  };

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

  // ---- Elements ----------------------------------------------------------

  function el(tag, props, children) {
    const element = document.createElement(tag);
    for (const [key, value] of Object.entries(props || {})) {
      if (key === 'class') {
        element.className = value;
      } else if (key === 'text') {
        element.textContent = value;
      } else if (key.startsWith('on')) {
        if (value) element.addEventListener(key.slice(2), value);
      } else {
        element.setAttribute(key, String(value));
      }
    }
    for (const child of children || []) element.appendChild(child);
    return element;
  }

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

  // WebKitGTK tells assistive technology about a node added to a live region
  // but not about changed text, so each message is a node of its own (a
  // paragraph: a bare span would not be one), and a message repeated is
  // announced again.
  function statusMessage(msg) {
    return msg ? [el('span', { role: 'paragraph', text: msg })] : [];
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
  }

  function goNext() {
    if (!steps[current].canNext()) return;
    if (current === steps.length - 1) {
      createConfig();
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
        setting.options.map((option) => settingOption(setting, option)))),
    ]));
    body.appendChild(el('div', { class: 'settings-grid' }, boxes));
    body.appendChild(defaultNote());
  }

  // ---- Documents ---------------------------------------------------------

  function trimmed(text) {
    return String(text).trim();
  }

  // Digit-only ports become numbers; a run of digits too long to hold exactly
  // stays text rather than being written as a rounded number.
  function portValue(text) {
    if (/^[0-9]+$/.test(text)) {
      const number = Number(text);
      if (Number.isSafeInteger(number)) return number;
    }
    return text;
  }

  function collectSettings() {
    const copy = {};
    for (const [key, value] of state.settings) copy[key] = value;
    return copy;
  }

  function collectProfiles() {
    const withKillSwitch = platform().killSwitch;
    const entries = [];
    for (const record of state.profiles) {
      const name = trimmed(record.name);
      const path = trimmed(record.path);
      if (!name && !path) continue;
      const entry = {};
      if (name) entry.profile_name = name;
      if (path) entry.profile_path = path;
      if (withKillSwitch && record.killSwitch === true) entry.kill_switch = true;
      entries.push(entry);
    }
    return entries;
  }

  function collectProxies() {
    const entries = [];
    for (const record of state.proxies) {
      const name = trimmed(record.name);
      const host = trimmed(record.host);
      if (!name && !host) continue;
      const port = trimmed(record.port);
      const username = trimmed(record.username);
      const password = trimmed(record.password);
      const entry = {};
      if (name) entry.proxy_name = name;
      if (host) entry.proxy_host = host;
      if (port) entry.proxy_port = portValue(port);
      entry.basic_auth = record.basicAuth === true;
      if (username) entry.proxy_username = username;
      if (password) entry.proxy_password = password;
      entries.push(entry);
    }
    return entries;
  }

  // JSON.stringify's two-space form is the document's layout. It writes a lone
  // surrogate as a \u escape, which keeps the file valid UTF-8.
  function toJson(value) {
    return JSON.stringify(value, null, 2);
  }

  function buildConfig() {
    const settings = collectSettings();
    const profiles = collectProfiles();
    const proxies = collectProxies();
    const importUrl = trimmed(state.url);

    let restrictions = null;
    if ('user_restrictions' in settings) {
      if (settings.user_restrictions === true) restrictions = { all: true };
      delete settings.user_restrictions;
    }

    const doc = {};
    const isPlist = platform().output === 'plist';
    if (isPlist) doc.modifiedWhen = new Date().toISOString();
    if (Object.keys(settings).length > 0) doc.settings = settings;
    if (isPlist && restrictions) doc.user_restrictions = restrictions;
    if (proxies.length > 0) doc.proxies = proxies;
    if (profiles.length > 0) doc.profiles = profiles;
    if (importUrl) doc['import-url'] = importUrl;
    return isPlist ? TLXPlist.toPlist(doc) : toJson(doc);
  }

  function renderReview(body) {
    body.appendChild(el('h1', { text: 'Review & Finish' }));
    body.appendChild(el('p', { class: 'lead', text: 'Please review your final configuration:' }));
    body.appendChild(el('pre', {
      class: 'output',
      text: buildConfig(),
      // Focusable so the document can be scrolled from the keyboard.
      tabindex: '0',
      role: 'region',
      'aria-label': 'Configuration document',
    }));
  }

  // ---- Saving ------------------------------------------------------------

  function hostCore() {
    const host = window.__HOST__;
    if (!host || !host.core || !host.core.invoke) return null;
    return host.core;
  }

  // A rejection value that cannot be concatenated (a symbol, an object without
  // a prototype) must still reach the status line.
  function failureText(failure) {
    try {
      return '' + failure;
    } catch (error) {
      return Object.prototype.toString.call(failure);
    }
  }

  // The object URL outlives the click: the browser fetches it after click()
  // returns, so it is released later rather than at once.
  const DOWNLOAD_URL_LIFETIME_MS = 60000;

  function offerDownload(content, name) {
    const blob = new Blob([content], { type: 'application/octet-stream' });
    const url = URL.createObjectURL(blob);
    const link = el('a', { href: url, download: name });
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), DOWNLOAD_URL_LIFETIME_MS);
    setStatus('Downloaded ' + name + ' (browser mode).');
  }

  async function createConfig() {
    const content = buildConfig();
    const name = platform().defaultName;
    const core = hostCore();
    if (!core) {
      offerDownload(content, name);
      return;
    }
    try {
      const answer = await core.invoke('save_config', { content, defaultName: name });
      setStatus(answer ? 'Saved to: ' + answer : 'Save cancelled.');
    } catch (failure) {
      setStatus('Error saving: ' + failureText(failure));
    }
  }

  // ---- Start -------------------------------------------------------------

  window.addEventListener('DOMContentLoaded', () => {
    byId('next').addEventListener('click', goNext);
    byId('prev').addEventListener('click', goPrev);
    render();
  });
})();
