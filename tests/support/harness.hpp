#pragma once

// In-process tests of applications in real windows, on whichever platform
// the build chose: the application runs in the test's own process, on the
// test's (main) thread, and the test turns its event loop. This is the
// interface; each platform's test folder (tests/<platform>/) implements it
// in its library test_harness_<platform>, which also defines the static
// members below.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "shell/app.hpp"

namespace test {

using namespace std::chrono_literals;

inline constexpr std::chrono::milliseconds kTimeout = 20s;
// A panel takes a moment after it shows before it acts on an answer.
inline constexpr std::chrono::milliseconds kPanelSettles = 500ms;

// A response that a window's web view received, as the view saw it.
struct Served {
  std::string uri;
  std::string mime_type;
  unsigned status = 0;
  std::vector<std::string> header_names;
};

// An application window as it is on the screen.
struct WindowState {
  std::string title;
  bool resizable = false;
  bool shown = false;
  // The size of its web view.
  int width = 0;
  int height = 0;
};

// A button of a panel as the user sees it.
struct PanelButton {
  std::string label;  // without a mnemonic's mark
  bool destructive = false;
  bool suggested = false;   // looks like the one to choose
  bool is_default = false;  // the one that Enter chooses
  bool focused = false;

  bool operator==(const PanelButton&) const = default;
};

// A file type that a file panel offers: its name and its extensions without
// the dot, none for every file.
struct PanelFilter {
  std::string name;
  std::vector<std::string> extensions;

  bool operator==(const PanelFilter&) const = default;
};

inline void PrintTo(const PanelFilter& filter, std::ostream* os) {
  *os << '"' << filter.name << "\" [";
  for (const auto& extension : filter.extensions) *os << ' ' << extension;
  *os << " ]";
}

// A panel that the platform holds, shown or not yet (or no longer).
struct Panel {
  enum class Kind { save, open, message, question, other };

  std::uintptr_t id = 0;  // the same panel keeps it
  Kind kind = Kind::other;
  bool shown = false;
  bool modal = false;
  std::string window;       // the label of the window it belongs to, if any
  std::uintptr_t over = 0;  // the panel it belongs to, if any
  std::string title;
  std::string text;  // a message's or question's text
  std::string secondary_text;
  std::vector<PanelButton> buttons;  // in the order shown
  std::vector<std::string> texts;    // every text it shows, top to bottom
  std::optional<std::string> field;  // the text of its entry field, if it has one
  // Of a file panel.
  std::string name;    // the name field's text (save)
  std::string folder;  // the folder it shows
  std::vector<PanelFilter> filters;
  bool multiple = false;  // lets more than one file be chosen

  bool is_file_panel() const { return kind == Kind::save || kind == Kind::open; }
};

class Harness {
 public:
  // Builds the application, opens its windows as starting it does and turns
  // the loop until every window's first page has loaded.
  static shell::Result<std::unique_ptr<Harness>> start(shell::AppBuilder builder,
                                                       const shell::Settings& settings,
                                                       const shell::AssetSet& assets);
  // Turns the event loop until `done` holds; false when the timeout passed
  // first. They need no harness: any test with a main loop may use them.
  static bool run_until(const std::function<bool()>& done,
                        std::chrono::milliseconds timeout = kTimeout);
  static void run_for(std::chrono::milliseconds duration);
  // How many windows of the process are on the screen: the application's
  // windows, panels and anything else; no harness needed either.
  static std::size_t shown_windows();

  Harness() = default;
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;
  // Ends the application as quitting does.
  virtual ~Harness() = default;

  // A handle to the running application, as commands get it.
  virtual shell::AppHandle handle() const = 0;

  // Runs `body` as the body of an async function in the window's page (where
  // the page's own scripts run) and waits for its promise: the JSON of the
  // value it resolves with, or the text of what it throws.
  virtual shell::Result<shell::Json> run_script(std::string_view label, std::string_view body,
                                                std::chrono::milliseconds timeout = kTimeout) = 0;

  // Ends the application as quitting does, before the harness goes.
  virtual void finish() = 0;

  // The window with this label; none once it is closed.
  virtual std::optional<WindowState> window(std::string_view label) const = 0;
  bool is_open(std::string_view label) const { return window(label).has_value(); }
  // Asks the window to close as its close button does.
  virtual void request_close(std::string_view label) = 0;

  // Every response that the window's view has received, in order, once it
  // has finished loading.
  virtual const std::vector<Served>& served(std::string_view label) const = 0;

  // Every panel of the application, shown or not, oldest first.
  virtual std::vector<Panel> panels() const = 0;
  // The first shown panel for which `match` holds, once it takes answers;
  // none when none appeared in time.
  std::optional<Panel> wait_for_panel(const std::function<bool(const Panel&)>& match,
                                      std::chrono::milliseconds timeout = kTimeout) {
    std::optional<Panel> found;
    run_until(
        [&] {
          for (auto& panel : panels()) {
            if (panel.shown && match(panel)) {
              found = std::move(panel);
              return true;
            }
          }
          return false;
        },
        timeout);
    if (!found) return std::nullopt;
    run_for(kPanelSettles);
    // As it is now that it has settled (a file panel shows its folder late).
    for (auto& panel : panels()) {
      if (panel.id == found->id) return std::move(panel);
    }
    return std::nullopt;
  }
  std::optional<Panel> wait_for_panel(Panel::Kind kind,
                                      std::chrono::milliseconds timeout = kTimeout) {
    return wait_for_panel([kind](const Panel& panel) { return panel.kind == kind; }, timeout);
  }
  // Whether a panel of this kind is there; only a shown one when `shown`.
  bool has_panel(Panel::Kind kind, bool shown) const {
    return std::ranges::any_of(panels(), [&](const Panel& panel) {
      return panel.kind == kind && (panel.shown || !shown);
    });
  }

  // Answers a file panel with this file, as choosing it and confirming does:
  // the open panel selects it, the save panel goes to its folder and takes
  // its name. False when the panel could not take it.
  virtual bool choose_file(const Panel& panel, const std::filesystem::path& path) = 0;
  // Answers a file panel as its Cancel button does.
  virtual void cancel(const Panel& panel) = 0;
  // Presses the panel's button with this label.
  virtual void press(const Panel& panel, std::string_view button) = 0;
  // Closes the panel as Escape does.
  virtual void dismiss(const Panel& panel) = 0;
  // Replaces the text of the panel's entry field.
  virtual void fill_field(const Panel& panel, std::string_view text) = 0;
};

}  // namespace test
