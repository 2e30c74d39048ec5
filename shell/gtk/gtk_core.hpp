#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "common/core.hpp"
#include "gtk/task_pool.hpp"

namespace shell::gtk {

class AppWindow;

// The running application as the GTK layer keeps it: the shared core, the
// task runtime and the windows that it has opened.
class GtkCore final : public detail::CommonCore, public std::enable_shared_from_this<GtkCore> {
 public:
  using CommonCore::CommonCore;
  ~GtkCore() override;

  AppHandle handle() { return AppHandle(shared_from_this()); }

  // The shared runtime, made on first use.
  TaskRuntime& runtime() override;

  // Ends the facilities' work and then the task runtime's. Called on the main
  // thread once the event loop has ended, before the last handle goes: a task
  // may hold a handle, and the runtime cannot be joined from its own worker.
  void shutdown();

  void add_window(std::unique_ptr<AppWindow> window);
  // The window with this label, or null when there is none or it was closed.
  AppWindow* find_window(std::string_view label) const;
  const std::vector<std::unique_ptr<AppWindow>>& windows() const { return windows_; }
  void close_windows();

 private:
  std::vector<std::unique_ptr<AppWindow>> windows_;
  std::once_flag runtime_made_;
  std::unique_ptr<TaskPool> runtime_;
};

}  // namespace shell::gtk
