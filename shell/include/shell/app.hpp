#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "shell/assets.hpp"
#include "shell/dialog.hpp"
#include "shell/error.hpp"
#include "shell/facility.hpp"
#include "shell/invocation.hpp"
#include "shell/menu.hpp"
#include "shell/settings.hpp"

namespace shell {

namespace detail {
class AppAccess;
}

// Takes charge of a page call of one of the host's own commands, after the
// access check passed, or answers Handled::no and releases the invocation
// unanswered; the shell then rejects the call with "Command <name> not
// found". Called on the main thread; must not block.
using CommandHandler = std::function<Handled(Invocation)>;

// The host's own commands and their handler.
struct HostCommands {
  std::span<const PageCommand> names;
  CommandHandler handler;
};

// Takes a document that the desktop hands the running application to open:
// the file manager's open request, or a later start of the program given a
// file while this one runs. Called on the main thread; must not block.
using DocumentHandler = std::function<void(FileLocation)>;

// The documents that the program was started with (its command line), which
// the host takes itself, and what takes those handed over later.
struct Documents {
  std::vector<FileLocation> at_start;
  DocumentHandler handler;
};

// Called once while the application is built, on the main thread, before any
// window exists. The menu it returns becomes the application menu; an error
// fails the build.
using MenuHook = std::function<Result<menu::Menu>(const AppHandle&)>;

class App {
 public:
  class Impl;

  explicit App(std::unique_ptr<Impl> impl);
  App(App&&) noexcept;
  App& operator=(App&&) noexcept;
  ~App();

  // Runs the event loop on the calling thread until the application quits;
  // returns the process's exit status.
  int run() &&;

 private:
  friend class detail::AppAccess;

  std::unique_ptr<Impl> impl_;
};

class AppBuilder {
 public:
  AppBuilder& register_facility(std::unique_ptr<Facility> facility);
  // The host's own commands, which page script calls by their names as they
  // stand ("save_config"), under the same grants as every other: a grant of
  // "host:allow-<name>" or "host:default" (every one with `in_default_set`).
  // `handler` takes their calls. `commands` must outlive the App.
  AppBuilder& command_handler(std::span<const PageCommand> commands, CommandHandler handler);
  AppBuilder& menu_hook(MenuHook hook);
  // The documents of this start, and what takes a document handed over once
  // the application runs. Where an application runs once for its user (GTK),
  // a later start hands its documents to the running one and opens nothing.
  // Once the handler has taken a document, the page of the window brought
  // forward for it is told, and asks the host for it (shell/README.md).
  AppBuilder& documents(Documents documents);

  // Creates the event loop and the application handle, calls the menu hook,
  // initialises the facilities. `settings` and `assets` must outlive the App.
  Result<App> build(const Settings& settings, const AssetSet& assets) &&;

 private:
  std::vector<std::unique_ptr<Facility>> facilities_;
  HostCommands host_commands_;
  MenuHook menu_hook_;
  Documents documents_;
};

}  // namespace shell
