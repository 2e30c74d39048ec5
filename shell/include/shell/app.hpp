#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "shell/assets.hpp"
#include "shell/error.hpp"
#include "shell/facility.hpp"
#include "shell/invocation.hpp"
#include "shell/menu.hpp"
#include "shell/settings.hpp"

namespace shell {

namespace detail {
class AppAccess;
}

// Takes charge of a page call of a host command, or answers Handled::no and
// leaves the invocation untouched; the shell then rejects the call with
// "Command <name> not found".
using CommandHandler = std::function<Handled(Invocation&)>;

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
  AppBuilder& command_handler(CommandHandler handler);
  AppBuilder& menu_hook(MenuHook hook);

  // Creates the event loop and the application handle, calls the menu hook,
  // initialises the facilities. `settings` and `assets` must outlive the App.
  Result<App> build(const Settings& settings, const AssetSet& assets) &&;

 private:
  std::vector<std::unique_ptr<Facility>> facilities_;
  CommandHandler command_handler_;
  MenuHook menu_hook_;
};

}  // namespace shell
