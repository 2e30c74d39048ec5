#pragma once

#include <glib.h>

#include <functional>
#include <mutex>

#include "common/platform.hpp"

namespace shell::gtk {

// Command tasks on GLib's thread pool. Workers are started as tasks need
// them, up to a limit, so a task that blocks (waiting for a panel) does not
// hold up the next one while the limit allows.
class TaskPool final : public detail::JoinableRuntime {
 public:
  explicit TaskPool(int max_threads);
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;
  ~TaskPool() override;

  void spawn(std::move_only_function<void()> task) override;

  void join() override;

 private:
  static void run(gpointer task, gpointer);

  std::mutex mutex_;
  GThreadPool* pool_;  // null once joined
};

}  // namespace shell::gtk
