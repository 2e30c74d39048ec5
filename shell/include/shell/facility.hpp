#pragma once

#include <span>
#include <string_view>

#include "shell/error.hpp"
#include "shell/invocation.hpp"

namespace shell {

// A command that page script may call as "<facility>.<name>" once a grant in
// the settings allows it: "<facility>:allow-<name>" names it alone,
// "<facility>:default" names every command with `in_default_set`.
struct PageCommand {
  std::string_view name{};
  bool in_default_set = true;
};

// A native service that the shell offers to commands and, through commands
// named "<facility>.<command>", to page script.
class Facility {
 public:
  virtual ~Facility() = default;

  virtual std::string_view name() const = 0;

  // Called once while the application is built, on the main thread, before the
  // event loop runs.
  virtual Result<void> initialise(const AppHandle& app) = 0;

  // Called once on the main thread after the event loop has ended: whatever
  // a worker still waits for must be answered here, and nothing that a task
  // may still call afterwards may reach the platform any more. Nobody waits
  // for the tasks.
  virtual void shutdown() {}

  // Script installed into every document after the bridge's own script.
  virtual std::string_view page_script() const { return {}; }

  // The commands that page script may call.
  virtual std::span<const PageCommand> page_commands() const { return {}; }

  // A page call of one of page_commands(), after the access check passed.
  // Called on the main thread; must not block. Handled::no releases the
  // invocation unanswered, and the shell rejects the call as not found.
  virtual Handled handle(Invocation invocation) = 0;
};

}  // namespace shell
