#pragma once

#include <atomic>
#include <memory>

#include "shell/unique_function.hpp"

namespace shell::gtk {

// The main thread's queue of work that any thread posts, run from the main
// loop. Copies share one queue. Once closed, posted work never runs: it is
// let go at once, on the thread that posts it.
class MainLoopQueue {
 public:
  // Queues `work` to run on the main thread from its event loop. It never
  // runs on the calling thread, even when the main thread is idle between
  // loop iterations.
  void post(UniqueFunction<void()> work) const;

  // Main thread: runs what the main loop has pending, for a bounded number
  // of rounds, and then closes the queue.
  void close() const;

 private:
  std::shared_ptr<std::atomic<bool>> closed_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace shell::gtk
