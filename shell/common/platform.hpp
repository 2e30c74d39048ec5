#pragma once

#include <memory>

#include "common/page_calls.hpp"
#include "common/panel_host.hpp"
#include "shell/assets.hpp"
#include "shell/error.hpp"
#include "shell/menu.hpp"
#include "shell/settings.hpp"

// What a platform layer implements for the neutral application (see
// shell/README.md). The build links exactly one platform layer, which defines
// the function at the end.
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

  // Called once the event loop has ended and the facilities have released
  // every task that waited for the main thread: closes the windows, then runs
  // the work that other threads posted to the main thread and that has not
  // run yet, so that what it holds (answers for pages now gone) is let go.
  // Tasks still running are not waited for, and work posted later never runs.
  virtual void close() = 0;

  // The native panels, for the dialog facility.
  virtual PanelHost& panels() = 0;
};

// Connects to the desktop, so that windows can be opened. `settings`,
// `assets` and `calls` must outlive the platform; its windows' bridges hand
// every page call to `calls`.
Result<std::unique_ptr<Platform>> make_platform(const Settings& settings, const AssetSet& assets,
                                                PageCalls& calls);

}  // namespace shell::detail
