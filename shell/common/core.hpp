#pragma once

#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "common/permissions.hpp"
#include "shell/app.hpp"

namespace shell::detail {

// What every platform layer's application core shares: the facilities, the
// command handler and its routing, and the grants. The task runtime is the
// platform layer's.
class CommonCore : public AppCore {
 public:
  CommonCore(std::vector<std::unique_ptr<Facility>> facilities, CommandHandler handler);

  Facility* find_facility(std::string_view name) const override;

  // Adds the shell's own facilities, resolves the grants and initialises every
  // facility, the shell's own first. Called on the main thread.
  Result<void> initialise(const Settings& settings, const AppHandle& self);

  // Routes one page call that passed the access check: "<facility>.<command>"
  // to a facility when the calling window holds a grant for it, anything else
  // to the command handler; a call that nobody takes is rejected as not found.
  void dispatch(Invocation invocation) const;

  // Scripts of the facilities, in the order in which they go into documents.
  std::vector<std::string_view> page_scripts() const;

  // Ends the facilities' work, so that no task waits for them any more.
  // Called on the main thread once the event loop has ended.
  void shutdown_facilities();

  bool on_main_thread() const { return std::this_thread::get_id() == main_thread_; }

 private:
  std::vector<std::unique_ptr<Facility>> builtins_;
  std::vector<std::unique_ptr<Facility>> facilities_;
  CommandHandler handler_;
  Permissions permissions_;
  const std::thread::id main_thread_ = std::this_thread::get_id();
};

}  // namespace shell::detail
