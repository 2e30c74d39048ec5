// Walks the wizard with a few typical choices, the real host running in this
// process, and grabs its window at the steps that the README shows:
// welcome.png, settings.png, review.png and review-notes.png in the
// directory given.
#include <gdk/gdkx.h>

#include <chrono>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>

#include "app_settings.hpp"
#include "gtk/gobject_ptr.hpp"
#include "gtk_harness.hpp"
#include "menu_hook.hpp"
#include "page.hpp"
#include "startup.hpp"

namespace {

using shell::Result;
using shell::gtk::GErrorPtr;
using shell::gtk::GObjectPtr;
using namespace std::chrono_literals;

// What the administrator does, as page script. A control that is not found
// stops the walk, so a changed page cannot give a screenshot of the wrong
// thing.
constexpr std::string_view kActions = R"js(
const find = (selector, match, within = document) => {
  const found = [...within.querySelectorAll(selector)].find(match);
  if (!found) throw new Error(`no ${selector} for ${match}`);
  return found;
};
const press = (text, within) => find('button', (b) => b.textContent === text, within).click();
const type = (name, text) => {
  const input = find('input', (i) => i.getAttribute('aria-label') === name);
  input.value = text;
  input.dispatchEvent(new Event('input', { bubbles: true }));
};
const choose = (setting, option) =>
  press(option, find('.setting', (s) => s.firstChild.textContent === setting));
const next = () => press('Next >');
const previous = () => press('< Previous');
const drop = (name, text) => {
  const transfer = new DataTransfer();
  transfer.items.add(new File([text], name));
  document.body.dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: transfer }));
};
)js";

// From the Review step of the walk: the answers are withdrawn, so that the
// open asks nothing; a file made by hand, with a fault of every kind that
// Review notes, opens as macOS and is made an iOS document with one more
// choice. The notes are filled in after a frame, and then scrolled to.
constexpr std::string_view kNotedReview = R"js(
previous();
choose('VPN protocol', 'UDP'); choose('hide-dock-icon (macOS only)', 'Yes'); choose('security-level', 'preferred');
previous(); previous();
type('Path or https link to your .tlx file', ''); type('Profile name', '');
previous(); type('URL / SiteTag', '');
drop('corp.tlxc', JSON.stringify({
  settings: { 'enforce-tls-1-3': true, 'security-level': 'legacy' },
  proxies: [
    { proxy_name: 'Office', proxy_host: '10.1.2.3', proxy_port: '80a', basic_auth: true,
      proxy_username: 'admin', proxy_password: 's3cret' },
    { proxy_port: 3128, basic_auth: false, proxy_username: 'svc', proxy_password: 'secret' },
    { proxy_name: 'Branch', proxy_host: '10.1.2.3', proxy_port: '80a', basic_auth: false },
    { proxy_name: 'Lab', basic_auth: false },
  ],
  profiles: [
    { profile_name: 'Corp', profile_path: 'C:\\profiles\\corp.tlx' },
    { profile_name: 'Sales \u202eexe.ppa\u202c' },
    { profile_name: 'Corp', profile_path: '/profiles/corp.tlx' },
    { profile_name: 'Lab\u0001', profile_path: '/profiles/lab.tlx' },
  ],
  'import-url': 'htps://vpn corp.example.com:99999',
  comment: 'made by hand',
}, null, 2));
await new Promise((opened) => setTimeout(opened, 200));
for (let step = 0; step < 5; step += 1) previous();
press('iOS');
for (let step = 0; step < 4; step += 1) next();
choose('theme', 'dark');
next();
await new Promise((filled) => {
  const wait = () => (document.querySelector('.review-notes li') ? filled() : setTimeout(wait, 20));
  wait();
});
document.querySelector('.review-notes').scrollIntoView({ block: 'start' });
)js";

// The page moves the focus to a new step's heading. After a click of the
// pointer WebKit draws no ring round it, after a script's click it does, so
// the shots drop the focus to look as the administrator sees the page.
constexpr std::string_view kAsPointed = "document.activeElement.blur();";

constexpr std::string_view kDrawn =
    "await new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn)));";

Result<void> act(test::GtkHarness& harness, std::string_view steps) {
  const auto done = harness.run_script("main", std::string(kActions) + std::string(steps) +
                                                   std::string(kAsPointed) + std::string(kDrawn));
  if (!done) return std::unexpected(done.error());
  // Whatever WebKit composites after the page's frame reaches the window.
  harness.run_for(300ms);
  return {};
}

Result<void> grab(test::GtkHarness& harness, const std::string& path) {
  const auto xid = GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(harness.gtk_window("main"))));
  const std::string window = std::to_string(xid);
  GError* error = nullptr;
  const GObjectPtr<GSubprocess> import(g_subprocess_new(
      G_SUBPROCESS_FLAGS_NONE, &error, "import", "-window", window.c_str(), path.c_str(), nullptr));
  if (!import) return std::unexpected(shell::Error{GErrorPtr(error)->message});
  struct Outcome {
    bool done = false;
    bool ok = false;
  } outcome;
  g_subprocess_wait_check_async(
      import.get(), nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto& outcome = *static_cast<Outcome*>(data);
        outcome.ok = g_subprocess_wait_check_finish(G_SUBPROCESS(source), result, nullptr);
        outcome.done = true;
      },
      &outcome);
  // The loop keeps turning so that the window can answer while it is read.
  harness.run_until([&] { return outcome.done; });
  if (!outcome.done || !outcome.ok) return std::unexpected(shell::Error{"import failed"});
  return {};
}

Result<void> walk(test::GtkHarness& harness, const std::string& directory) {
  const std::pair<std::string_view, std::string_view> shots[] = {
      {"welcome", "press('macOS');"},
      {"settings",
       "next(); type('URL / SiteTag', 'vpn.example.com');"
       "next(); type('Profile name', 'Corp VPN');"
       "type('Path or https link to your .tlx file', 'https://vpn.example.com/corp.tlx');"
       "next(); next();"
       "choose('VPN protocol', 'UDP'); choose('hide-dock-icon (macOS only)', 'Yes');"
       "choose('security-level', 'preferred');"},
      {"review", "next();"},
      {"review-notes", kNotedReview},
  };
  for (const auto& [name, steps] : shots) {
    if (auto done = act(harness, steps); !done) {
      return std::unexpected(shell::Error{std::string(name) + ": " + done.error().message});
    }
    if (auto grabbed = grab(harness, directory + "/" + std::string(name) + ".png"); !grabbed)
      return grabbed;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " DIRECTORY\n";
    return 2;
  }
  auto harness = test::GtkHarness::start(host::make_app_builder(host::menu_hook), host::kSettings,
                                         host::kPage);
  if (!harness) {
    std::cerr << "The wizard did not start: " << harness.error().message << '\n';
    return 1;
  }
  if (auto walked = walk(**harness, argv[1]); !walked) {
    std::cerr << "The walk failed at " << walked.error().message << '\n';
    return 1;
  }
  return 0;
}
