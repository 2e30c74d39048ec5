#pragma once

// The host as it ships, on the packed page, in the test's own process, driven
// as a person would drive it: the pointer and the keyboard of the X server
// (xdotool), and the native panels answered the same way.

#include <gtk/gtk.h>

#include <chrono>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gtk/gobject_ptr.hpp"
#include "gtk_harness.hpp"

namespace test {

// `text` as a script string literal.
std::string js_text(std::string_view text);

// The X window id of a GTK window, as xdotool takes it.
std::string x_window(GtkWindow* window);

// The name field's text of a save panel.
std::string current_name(GtkWindow* chooser);

// The modifiedWhen stamp of an iOS document's text, and the text with the
// stamp put in its place.
std::string stamp_of(const std::string& text);
std::string restamped(std::string text, const std::string& stamp);

// Runs a program to its end, turning the loop meanwhile, so that the
// application can answer what the program asks of it through the X server:
// what it printed on its standard output, or why it failed with what it
// printed. The output is read once the program has ended: what these
// programs print fits in a pipe.
std::expected<std::string, std::string> run_program(const std::vector<std::string>& args);

// Presses a key in a panel once it takes keys, from a timer
// of the main context: GTK asks before replacing a file from a loop of its
// own, nested in whatever the test was waiting for, so the test's own code
// does not run until that panel is answered.
class KeyForPanel {
 public:
  KeyForPanel(std::function<bool(GtkWindow*)> match, std::string key);
  KeyForPanel(const KeyForPanel&) = delete;
  KeyForPanel& operator=(const KeyForPanel&) = delete;
  ~KeyForPanel();

  // The panel that got the key, once it has.
  GtkWindow* answered() const { return answered_; }

 private:
  static gboolean tick(gpointer self);

  std::function<bool(GtkWindow*)> match_;
  std::string key_;
  shell::gtk::GSourcePtr timer_;
  GtkWindow* answered_ = nullptr;
};

// The wizard in the host, its window focused; given `start_file`, as if
// started with that file on the command line.
class Wizard {
 public:
  explicit Wizard(std::optional<std::filesystem::path> start_file = std::nullopt);

  GtkHarness& harness() { return *harness_; }

  // Runs xdotool with these arguments; throws when it fails.
  template <class... Args>
  void x(const Args&... args) {
    xdotool({std::string(args)...});
  }
  void xdotool(std::vector<std::string> args);

  // Runs `body` in the page (see Harness::run_script); throws when it fails.
  shell::Json script(const std::string& body);

  // Turns the loop until the page's `condition` holds; throws when it never
  // does.
  void wait_for(const std::string& condition);

  // Clicks the one element that matches `selector` (and has exactly `text`,
  // when given), scrolled into view first.
  void click(const std::string& selector, const std::string& text = {});

  // Clicks the text field with this caption and types into it.
  void type_into(const std::string& caption, const std::string& text);

  // Chooses an option of a setting on the Settings step.
  void choose(const std::string& setting, const std::string& option);

  // Chooses the operating system and walks to Review with the page's own
  // buttons; on the way, sets each field named in `values` (caption to text)
  // on the step that shows it.
  void enter(const std::string& os, const shell::Json& values);

  // Presses Next and waits for the step with this title.
  void next_to(const std::string& step);

  // The document on the Review step, once it shows.
  std::string review();

  // Presses "Create Config!" and returns the save panel once it takes answers.
  GtkWindow* create_config();

  // The first panel for which `match` holds, once it takes answers.
  GtkWindow* panel(const std::function<bool(GtkWindow*)>& match);

  // Types the whole path into the save panel's name field and confirms it.
  void save_as(GtkWindow* chooser, const std::filesystem::path& path);

  // Types the whole path into the open panel's location field and confirms
  // it; returns once the panel has closed.
  void open_by_keyboard(GtkWindow* chooser, const std::filesystem::path& path);

  // What the status line shows once the save that was started last has
  // ended.
  std::string outcome();

  std::string status();

 private:
  std::unique_ptr<GtkHarness> harness_;
  std::string shown_at_press_;
};

}  // namespace test
