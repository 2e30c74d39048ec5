#pragma once

// In-process tests of applications built on the shell's GTK layer: the
// application runs in the test's own process, on the test's (main) thread,
// and the test turns its event loop.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/app.hpp"

namespace test {

using namespace std::chrono_literals;

inline constexpr std::chrono::milliseconds kTimeout = 20s;

// A response that a window's web view received, as the view saw it.
struct Served {
  std::string uri;
  std::string mime_type;
  unsigned status = 0;
  std::vector<std::string> header_names;
};

class Harness {
 public:
  // Builds the application, opens its windows as activation does and turns
  // the loop until every window's first page has loaded.
  static shell::Result<std::unique_ptr<Harness>> start(shell::AppBuilder builder,
                                                       const shell::Settings& settings,
                                                       const shell::AssetSet& assets);
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;
  // Ends the application as quitting does.
  ~Harness();

  // A handle to the running application, as commands get it.
  shell::AppHandle handle() const;

  // The window with this label and its web view; null once it is closed.
  GtkWindow* window(std::string_view label) const;
  WebKitWebView* web_view(std::string_view label) const;

  // Runs `body` as the body of an async function in the window's page (where
  // the page's own scripts run) and waits for its promise: the JSON of the
  // value it resolves with, or the text of what it throws.
  shell::Result<shell::Json> run_script(std::string_view label, std::string_view body,
                                        std::chrono::milliseconds timeout = kTimeout);

  // Ends the application as quitting does, before the harness goes.
  void finish();

  // Turns the event loop until `done` holds; false when the timeout passed
  // first. They need no harness: any test with a main loop may use them.
  static bool run_until(const std::function<bool()>& done,
                        std::chrono::milliseconds timeout = kTimeout);
  static void run_for(std::chrono::milliseconds duration);

  // Every response that the window's view has received, in order, once it
  // has finished loading.
  const std::vector<Served>& served(std::string_view label) const;

  // Every toplevel window of the process: the application's windows, open
  // panels and anything else that GTK shows.
  static std::vector<GtkWindow*> toplevels();

  // The first mapped toplevel for which `match` holds, once it appears; null
  // when none appeared in time.
  GtkWindow* wait_for_toplevel(const std::function<bool(GtkWindow*)>& match,
                               std::chrono::milliseconds timeout = kTimeout);

 private:
  struct Watch;
  explicit Harness(shell::App app);

  shell::App app_;
  std::vector<std::unique_ptr<Watch>> watches_;
};

}  // namespace test
