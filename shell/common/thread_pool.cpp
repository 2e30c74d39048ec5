#include "common/thread_pool.hpp"

namespace shell::detail {

ThreadPool::ThreadPool(std::size_t max_threads) : max_threads_(max_threads) {}

ThreadPool::~ThreadPool() { join(); }

void ThreadPool::spawn(std::move_only_function<void()> task) {
  std::unique_lock lock(mutex_);
  if (closing_) {
    lock.unlock();
    return;  // `task` is destroyed here, off the lock
  }
  queue_.push_back(std::move(task));
  if (queue_.size() > idle_ && threads_.size() < max_threads_) {
    threads_.emplace_back([this] { work(); });
  } else {
    wake_.notify_one();
  }
}

void ThreadPool::join() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  wake_.notify_all();
  // Once closing, nothing adds threads, so the list can be read unlocked.
  for (auto& thread : threads_) thread.join();
  threads_.clear();
}

void ThreadPool::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    wake_.wait(lock, [this] { return closing_ || !queue_.empty(); });
    --idle_;
    if (queue_.empty()) return;
    auto task = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    // A throwing task has already lost its chance to answer; whatever it
    // owned (its responder among it) is released when `task` goes.
    try {
      task();
    } catch (...) {
    }
    task = nullptr;
    lock.lock();
  }
}

}  // namespace shell::detail
