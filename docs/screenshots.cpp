// Walks the wizard with a few typical choices, the real host running in this
// process, and grabs its window at the steps that the README shows:
// welcome.png, settings.png and review.png in the directory given.
#include <gdk/gdkx.h>

#include <chrono>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>

#include "app_settings.hpp"
#include "gtk/gobject_ptr.hpp"
#include "harness.hpp"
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
)js";

// The page moves the focus to a new step's heading. After a click of the
// pointer WebKit draws no ring round it, after a script's click it does, so
// the shots drop the focus to look as the administrator sees the page.
constexpr std::string_view kAsPointed = "document.activeElement.blur();";

constexpr std::string_view kDrawn =
    "await new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn)));";

Result<void> act(test::Harness& harness, std::string_view steps) {
  const auto done = harness.run_script("main", std::string(kActions) + std::string(steps) +
                                                   std::string(kAsPointed) + std::string(kDrawn));
  if (!done) return std::unexpected(done.error());
  // Whatever WebKit composites after the page's frame reaches the window.
  harness.run_for(300ms);
  return {};
}

Result<void> grab(test::Harness& harness, const std::string& path) {
  const auto xid = GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(harness.window("main"))));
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

Result<void> walk(test::Harness& harness, const std::string& directory) {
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
  auto harness =
      test::Harness::start(host::make_app_builder(host::menu_hook), host::kSettings, host::kPage);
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
