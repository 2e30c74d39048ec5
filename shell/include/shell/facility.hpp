#pragma once

#include <string_view>

#include "shell/error.hpp"
#include "shell/invocation.hpp"

namespace shell {

// A native service that the shell offers to commands and, through commands
// named "<facility>.<command>", to page script.
class Facility {
 public:
  virtual ~Facility() = default;

  virtual std::string_view name() const = 0;

  // Called once while the application is built, on the main thread, before the
  // event loop runs. `config` is the settings' entry bearing the facility's
  // name, or null.
  virtual Result<void> initialise(const AppHandle& app, const Json& config) = 0;

  // Script installed into every document after the bridge's core script.
  virtual std::string_view page_script() const { return {}; }

  // A page call addressed to this facility, after the access check passed.
  // Called on the main thread; must not block.
  virtual Handled handle(Invocation& invocation) = 0;
};

}  // namespace shell
