#pragma once

// In-process tests of applications on whichever platform the build chose:
// the application runs in the test's own process, on the test's (main)
// thread, and the test turns its event loop. This is the interface; each
// platform's test support (tests/<platform>/support/) implements Harness
// in its library test_harness_<platform>, which also defines the static
// members, and the fake platform implements AppHarness (test_harness_fake).

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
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
  // A message is a text with buttons: a message panel, a question, a script
  // dialog.
  enum class Kind { save, open, message, other };

  std::uintptr_t id = 0;  // the same panel keeps it
  Kind kind = Kind::other;
  bool shown = false;
  bool modal = false;
  std::string window;       // the label of the window it belongs to, if any
  std::uintptr_t over = 0;  // the panel it belongs to, if any
  std::string title;
  std::string text;  // a message's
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

// What a platform's panels show or do that not every platform's do. Each
// harness declares those of its platform (AppHarness::panel_traits()), and a
// test of such a detail asks for it first.
enum class PanelTrait {
  named_filters,           // a file panel offers its filters by name, one at a time
  replace_question_panel,  // replacing a file is asked in a panel of its own, over the save panel
  message_title,           // a message panel shows a title
  focused_default,         // the default button of a message panel has the keyboard focus
  escape_without_cancel,   // Escape answers a question that has no cancel button
  button_order,            // a message panel shows its buttons in the order given
};

// Why a test of the detail is skipped on a platform without it.
inline const char* missing_reason(PanelTrait trait) {
  switch (trait) {
    case PanelTrait::named_filters:
      return "this platform's file panels offer the union of their filters, not each by name";
    case PanelTrait::replace_question_panel:
      return "this platform's save panel asks about replacing a file within itself";
    case PanelTrait::message_title:
      return "this platform's message panels show no title";
    case PanelTrait::focused_default:
      return "this platform's buttons take no keyboard focus";
    case PanelTrait::escape_without_cancel:
      return "this platform's questions ignore Escape when they have no cancel button";
    case PanelTrait::button_order:
      return "this platform orders a message panel's buttons in its own way";
  }
  return "";
}

// The traits of a platform's panels.
class PanelTraits {
 public:
  constexpr PanelTraits(std::initializer_list<PanelTrait> traits) {
    for (const auto trait : traits) bits_ |= bit(trait);
  }
  constexpr bool has(PanelTrait trait) const { return (bits_ & bit(trait)) != 0; }

 private:
  static constexpr unsigned bit(PanelTrait trait) { return 1u << static_cast<unsigned>(trait); }
  unsigned bits_ = 0;
};

// File filters as a panel lets the user tell them apart: each by name on a
// platform with PanelTrait::named_filters, otherwise only the extensions of
// them all together (sorted, without a name).
inline std::vector<PanelFilter> filters_as_offered(PanelTraits traits,
                                                   std::vector<PanelFilter> filters) {
  if (traits.has(PanelTrait::named_filters)) return filters;
  PanelFilter all;
  for (const auto& filter : filters) {
    all.extensions.insert(all.extensions.end(), filter.extensions.begin(), filter.extensions.end());
  }
  std::ranges::sort(all.extensions);
  const auto repeated = std::ranges::unique(all.extensions);
  all.extensions.erase(repeated.begin(), repeated.end());
  return {all};
}

// Script for Harness::run_script: calls the bridge as the page does, with the
// arguments that the script expression `args_source` makes (which may hold
// what JSON cannot), and reports {ok: result} or {error: the rejection
// value}; an Error object is reported as "Error: " + its message, so that a
// string stays told apart.
inline std::string invoke_source_script(const std::string& command, std::string_view args_source) {
  return "try {\n"
         "  return { ok: await window.__HOST__.core.invoke(" +
         shell::Json(command).dump() + ", " + std::string(args_source) +
         ") };\n"
         "} catch (e) {\n"
         "  return { error: e instanceof Error ? 'Error: ' + e.message : e };\n"
         "}\n";
}

// The same with JSON arguments.
inline std::string invoke_script(const std::string& command, const shell::Json& args) {
  return invoke_source_script(command, args.dump());
}

// What every harness answers, the fake platform's (fake_harness.hpp) too: an
// application with windows as labels, page calls as the bridge makes them,
// and the panels that it holds.
class AppHarness {
 public:
  // Builds the application and opens its windows as starting it does.
  static shell::Result<std::unique_ptr<AppHarness>> start(shell::AppBuilder builder,
                                                          const shell::Settings& settings,
                                                          const shell::AssetSet& assets);

  AppHarness() = default;
  AppHarness(const AppHarness&) = delete;
  AppHarness& operator=(const AppHarness&) = delete;
  // Ends the application as quitting does.
  virtual ~AppHarness() = default;

  // A handle to the running application, as commands get it.
  virtual shell::AppHandle handle() const = 0;

  // Ends the application as quitting does, before the harness goes.
  virtual void finish() = 0;

  // Turns the main thread until `done` holds; false when the timeout passed
  // first.
  virtual bool run_until(const std::function<bool()>& done,
                         std::chrono::milliseconds timeout = kTimeout) = 0;
  void run_for(std::chrono::milliseconds duration) {
    run_until([] { return false; }, duration);
  }

  // The window's page calls `command` through the bridge and waits for the
  // answer: {ok: result} or {error: the rejection value}, as
  // invoke_script() reports it; an error when the call could not be made.
  virtual shell::Result<shell::Json> call(std::string_view window, const std::string& command,
                                          const shell::Json& args) = 0;

  virtual bool is_open(std::string_view label) const = 0;

  // What the platform's panels show and do beyond what every platform's do.
  virtual PanelTraits panel_traits() const = 0;

  // Every panel of the application, shown or not, oldest first.
  virtual std::vector<Panel> panels() const = 0;
  // Whether a panel of this kind is there; only a shown one when `shown`.
  bool has_panel(Panel::Kind kind, bool shown) const {
    return std::ranges::any_of(panels(), [&](const Panel& panel) {
      return panel.kind == kind && (panel.shown || !shown);
    });
  }
  bool has_file_panel(bool shown) const {
    return has_panel(Panel::Kind::save, shown) || has_panel(Panel::Kind::open, shown);
  }
};

// An application in real windows.
class Harness : public AppHarness {
 public:
  // Builds the application, opens its windows as starting it does and turns
  // the loop until every window's first page has loaded.
  static shell::Result<std::unique_ptr<Harness>> start(shell::AppBuilder builder,
                                                       const shell::Settings& settings,
                                                       const shell::AssetSet& assets);
  // How many windows of the process are on the screen: the application's
  // windows, panels and anything else. It needs no harness: the application
  // may not have been built yet.
  static std::size_t shown_windows();

  // Runs `body` as the body of an async function in the window's page (where
  // the page's own scripts run) and waits for its promise: the JSON of the
  // value it resolves with, or the text of what it throws.
  virtual shell::Result<shell::Json> run_script(std::string_view label, std::string_view body,
                                                std::chrono::milliseconds timeout = kTimeout) = 0;

  shell::Result<shell::Json> call(std::string_view window, const std::string& command,
                                  const shell::Json& args) override {
    return run_script(window, invoke_script(command, args));
  }

  // The window with this label; none once it is closed.
  virtual std::optional<WindowState> window(std::string_view label) const = 0;
  bool is_open(std::string_view label) const override { return window(label).has_value(); }
  // Asks the window to close as its close button does.
  virtual void request_close(std::string_view label) = 0;

  // Every response that the window's view has received, in order, once it
  // has finished loading.
  virtual const std::vector<Served>& served(std::string_view label) const = 0;

  // The first shown panel for which `match` holds, as it is once it takes
  // answers; none when none appeared in time.
  std::optional<Panel> wait_for_panel(const std::function<bool(const Panel&)>& match,
                                      std::chrono::milliseconds timeout = kTimeout) {
    std::optional<std::uintptr_t> found;
    run_until(
        [&] {
          for (const auto& panel : panels()) {
            if (panel.shown && match(panel)) {
              found = panel.id;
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
      if (panel.id == *found) return std::move(panel);
    }
    return std::nullopt;
  }

  // Answers a file panel with this file, as choosing it and confirming does:
  // the open panel selects it, the save panel goes to its folder and takes
  // its name; a save panel that asks about replacing a file within itself
  // (without PanelTrait::replace_question_panel) is told to replace it.
  // False when the panel could not take it.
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
