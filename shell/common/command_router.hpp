#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "common/panel_host.hpp"
#include "common/permissions.hpp"
#include "common/task_threads.hpp"
#include "shell/app.hpp"

namespace shell::detail {

// The command side of the running application, the same on every platform:
// the facilities and the host's commands, the grants that decide which page
// calls reach them, and the task runtime that commands run on. It is what an
// AppHandle reaches.
class CommandRouter final : public AppServices, public std::enable_shared_from_this<CommandRouter> {
 public:
  // `panels` (none in tests) must outlive the router's work: shutdown() ends
  // every use of it. The router itself may outlive the application: a task
  // that is still running holds it through its handle.
  CommandRouter(std::vector<std::unique_ptr<Facility>> facilities, HostCommands host_commands,
                PanelHost* panels = nullptr);
  ~CommandRouter() override;

  AppHandle handle() { return AppHandle(shared_from_this()); }

  Facility* find_facility(std::string_view name) const override;
  TaskRuntime& runtime() override { return runtime_; }
  PanelHost* panel_host() const override { return panels_; }

  // Adds the shell's own facilities, resolves the grants and initialises every
  // facility, the shell's own first. Called on the main thread.
  Result<void> initialise(const Settings& settings);

  // Routes one page call that passed the access check, when the calling
  // window holds a grant for it: "<facility>.<command>" to the facility, one
  // of the host's commands to their handler. A call without a grant is
  // rejected as not allowed, one that nobody takes as not found; one whose
  // handler throws with the exception's text (run_for_call).
  void dispatch(Invocation invocation) const;

  // Scripts of the facilities, in the order in which they go into documents.
  std::vector<std::string_view> page_scripts() const;

  // Ends the facilities' work, so that no task waits for the platform any
  // more, and closes the runtime to new tasks; tasks still running are not
  // waited for. Called on the main thread once the event loop has ended.
  void shutdown();

 private:
  std::vector<std::unique_ptr<Facility>> builtins_;
  std::vector<std::unique_ptr<Facility>> facilities_;
  HostCommands host_commands_;
  Permissions permissions_;
  TaskThreads runtime_;
  PanelHost* panels_;
};

}  // namespace shell::detail
