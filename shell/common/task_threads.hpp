#pragma once

#include <atomic>

#include "shell/app_handle.hpp"

namespace shell::detail {

// Runs every command task on a thread of its own, started at once, so that a
// task that blocks (on a panel, or in a write that never ends) holds up no
// other. Nothing ever waits for these threads: at quit the runtime only stops
// taking tasks, and a task still running is left to end on its own or with
// the process. Any thread.
class TaskThreads final : public TaskRuntime {
 public:
  // A task spawned once the runtime is closed, or one that no thread can be
  // started for, is dropped without running: what it holds goes with it, so
  // its responder rejects the call.
  void spawn(UniqueFunction<void()> task) override;

  // Tasks that run go on; later ones are dropped.
  void close() { closed_ = true; }

 private:
  std::atomic<bool> closed_ = false;
};

}  // namespace shell::detail
