'use strict';
// The page's looks and a walk through the wizard that reaches the screens
// to audit, as page script, so that every engine walks the same way.

// [name, what the desktop asks for]: the media features of each look as
// Playwright emulates them, and the GTK theme with which the program's web
// view gets them from the desktop.
const LOOKS = [
  { name: 'default', media: { colorScheme: 'light', contrast: 'no-preference' }, gtkTheme: 'Adwaita' },
  { name: 'dark', media: { colorScheme: 'dark', contrast: 'no-preference' }, gtkTheme: 'Adwaita:dark' },
  { name: 'high contrast', media: { colorScheme: 'light', contrast: 'more' }, gtkTheme: 'HighContrast' },
];

// The screens in the order of the walk; each is reached from the one before.
const SCREENS = [
  'Welcome',
  'Welcome, chosen',
  'URL / SiteTag',
  'profiles, two cards',
  'proxies, ten cards',
  'Settings, one chosen',
  'Review, with notes',
];

// Runs in the page: from the screen before `screen`, reaches it, for `os`.
async function reachScreen({ os, screen }) {
  const drawn = () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
  const find = (selector, match, within = document) => {
    const found = [...within.querySelectorAll(selector)].find(match);
    if (!found) throw new Error(`no ${selector} to match on ${screen}`);
    return found;
  };
  const press = (text, within) => find('button', (b) => b.textContent === text, within).click();
  const next = () => document.getElementById('next').click();
  const field = (caption, within) =>
    find('.field', (f) => f.querySelector('label')?.textContent === caption, within);
  const type = (caption, text, within) => {
    const input = field(caption, within).querySelector('input');
    input.value = text;
    input.dispatchEvent(new Event('input', { bubbles: true }));
  };
  const cards = () => document.querySelectorAll('.repeat-list > .card');
  const labels = { windows: 'Windows', macos: 'macOS', ios: 'iOS' };
  switch (screen) {
    case 'Welcome':
      break;
    case 'Welcome, chosen':
      press(labels[os]);
      break;
    case 'URL / SiteTag':
      next();
      break;
    case 'profiles, two cards':
      next();
      await drawn();
      type('Path or https link to your .tlx file', 'C:\\profiles\\corp.tlx', cards()[0]);
      document.querySelector('.add-btn').click();
      break;
    case 'proxies, ten cards':
      next();
      await drawn();
      for (let i = 1; i < 10; i += 1) document.querySelector('.add-btn').click();
      await drawn();
      press('Yes', field('Basic auth', cards()[0]));
      await drawn();
      type('Password', 's3cret', cards()[0]);
      break;
    case 'Settings, one chosen':
      next();
      await drawn();
      press('dark', find('.setting', (s) => s.querySelector('.setting-label').textContent === 'theme'));
      break;
    case 'Review, with notes':
      next();
      await new Promise((shown) => {
        const wait = () => (document.querySelector('.review-notes li') && !document.querySelector('pre.output[aria-busy]')
          ? shown() : setTimeout(wait, 20));
        wait();
      });
      break;
    default:
      throw new Error(`no screen ${screen}`);
  }
  await drawn();
  return document.querySelector('.dot.active').textContent;
}

module.exports = { LOOKS, SCREENS, reachScreen };
