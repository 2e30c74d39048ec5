#include "gtk/task_pool.hpp"

#include <memory>
#include <utility>

namespace shell::gtk {
namespace {

using Task = std::move_only_function<void()>;

// Enough for several panels waiting at once; more calls queue until one ends.
constexpr int kMaxWorkers = 8;

}  // namespace

// A shared (non-exclusive) pool never fails to be made.
TaskPool::TaskPool(int max_threads)
    : pool_(g_thread_pool_new(run, nullptr, max_threads, FALSE, nullptr)) {}

TaskPool::~TaskPool() { join(); }

void TaskPool::spawn(Task task) {
  auto owned = std::make_unique<Task>(std::move(task));
  std::lock_guard lock(mutex_);
  if (!pool_) return;  // joined: `owned` and what it holds go now
  // A shared pool queues what it cannot start at once; pushing never fails.
  g_thread_pool_push(pool_, owned.release(), nullptr);
}

void TaskPool::join() {
  GThreadPool* pool = nullptr;
  {
    std::lock_guard lock(mutex_);
    pool = std::exchange(pool_, nullptr);
  }
  if (pool) g_thread_pool_free(pool, FALSE, TRUE);
}

void TaskPool::run(gpointer data, gpointer) {
  const std::unique_ptr<Task> task(static_cast<Task*>(data));
  // A throwing task has already lost its chance to answer; whatever it owned
  // (its responder among it) is released with `task`.
  try {
    (*task)();
  } catch (...) {
  }
}

}  // namespace shell::gtk

namespace shell::detail {

std::unique_ptr<JoinableRuntime> make_task_runtime() {
  return std::make_unique<gtk::TaskPool>(gtk::kMaxWorkers);
}

}  // namespace shell::detail
