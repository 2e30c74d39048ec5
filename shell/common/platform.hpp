#pragma once

#include <functional>
#include <memory>

#include "common/page_calls.hpp"
#include "common/panel_host.hpp"
#include "shell/app_handle.hpp"
#include "shell/assets.hpp"
#include "shell/error.hpp"
#include "shell/menu.hpp"
#include "shell/settings.hpp"

// What a platform layer implements for the neutral application (see
// shell/README.md). The build links exactly one platform layer, which defines
// the two functions at the end.
namespace shell::detail {

// The platform's side of the running application: its application object,
// its event loop and the windows that the settings list. Called on the main
// thread only.
class Platform {
 public:
  virtual ~Platform() = default;

  // Takes on the product's identity: checks the form of its identifier,
  // names the process and makes the application object.
  virtual Result<void> prepare(const ProductInfo& product) = 0;

  // Makes the application known to the desktop, installs `menu` (already
  // checked) as its menu and opens the windows once it is activated.
  virtual Result<void> install(const menu::Menu& menu) = 0;

  // Runs the event loop until the application quits; its exit status.
  virtual int run() = 0;

  // Activates the application as the desktop does when it starts it.
  virtual void activate() = 0;

  // Closes the windows once the event loop has ended and the task runtime is
  // joined, then runs what workers queued for the main thread, so that every
  // answer releases what it holds.
  virtual void close() = 0;

  // The native panels, for the dialog facility.
  virtual PanelHost& panels() = 0;
};

// The runtime that command tasks run on, which the application joins once its
// event loop has ended.
class JoinableRuntime : public TaskRuntime {
 public:
  // Lets the workers finish what is queued and waits for them. Tasks spawned
  // afterwards are dropped without running.
  virtual void join() = 0;
};

// Connects to the desktop, so that windows can be opened. `settings`,
// `assets` and `calls` must outlive the platform; its windows' bridges hand
// every page call to `calls`.
Result<std::unique_ptr<Platform>> make_platform(const Settings& settings, const AssetSet& assets,
                                                PageCalls& calls);

// The platform's task runtime; any thread.
std::unique_ptr<JoinableRuntime> make_task_runtime();

}  // namespace shell::detail
