#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "common/permissions.hpp"
#include "common/platform.hpp"
#include "shell/app.hpp"

namespace shell::detail {

using RuntimeFactory = std::function<std::unique_ptr<JoinableRuntime>()>;

// The command side of the running application, the same on every platform:
// the facilities and the command handler, the grants that decide which page
// calls reach them, and the task runtime that commands run on. It is what an
// AppHandle reaches.
class CommandRouter final : public AppServices, public std::enable_shared_from_this<CommandRouter> {
 public:
  // `panels` (none in tests) must outlive the router's work: shutdown() ends
  // every use of it.
  CommandRouter(std::vector<std::unique_ptr<Facility>> facilities, CommandHandler handler,
                RuntimeFactory make_runtime, PanelHost* panels = nullptr);
  ~CommandRouter() override;

  AppHandle handle() { return AppHandle(shared_from_this()); }

  Facility* find_facility(std::string_view name) const override;
  // Made on first use.
  TaskRuntime& runtime() override;
  PanelHost* panel_host() const override { return panels_; }

  // Adds the shell's own facilities, resolves the grants and initialises every
  // facility, the shell's own first. Called on the main thread.
  Result<void> initialise(const Settings& settings);

  // Routes one page call that passed the access check: "<facility>.<command>"
  // to a facility when the calling window holds a grant for it, anything else
  // to the command handler; a call that nobody takes is rejected as not found.
  void dispatch(Invocation invocation) const;

  // Scripts of the facilities, in the order in which they go into documents.
  std::vector<std::string_view> page_scripts() const;

  // Ends the facilities' work and then the task runtime's. Called on the main
  // thread once the event loop has ended, before the last handle goes: a task
  // may hold a handle, and the runtime cannot be joined from its own worker.
  void shutdown();

 private:
  std::vector<std::unique_ptr<Facility>> builtins_;
  std::vector<std::unique_ptr<Facility>> facilities_;
  CommandHandler handler_;
  Permissions permissions_;
  RuntimeFactory make_runtime_;
  std::once_flag runtime_made_;
  std::unique_ptr<JoinableRuntime> runtime_;
  PanelHost* panels_;
};

}  // namespace shell::detail
