#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "shell/app_handle.hpp"

namespace shell::detail {

// Worker threads made as tasks need them, up to a limit; a task that finds
// every worker busy gets a new one, so a task that blocks never holds up
// another while the limit allows.
class ThreadPool final : public TaskRuntime {
 public:
  explicit ThreadPool(std::size_t max_threads);
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;
  ~ThreadPool() override;

  void spawn(std::move_only_function<void()> task) override;

  // Lets the workers finish what is queued and waits for them. Tasks spawned
  // afterwards are dropped without running.
  void join();

 private:
  void work();

  const std::size_t max_threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::move_only_function<void()>> queue_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  bool closing_ = false;
};

}  // namespace shell::detail
