#include "common/task_threads.hpp"

#include <system_error>
#include <thread>
#include <utility>

namespace shell::detail {
namespace {

using Task = UniqueFunction<void()>;

// Touches nothing of the runtime, which may be gone before the task ends.
void run(Task task) {
  // A throwing task has already lost its chance to answer; whatever it owned
  // (its responder among it) is released with `task`.
  try {
    task();
  } catch (...) {
  }
}

}  // namespace

// Dropping a task may release the last handle to the application and with it
// this runtime, so nothing of it is touched once the task is on its way.
void TaskThreads::spawn(Task task) {
  if (closed_) return;
  try {
    std::thread(run, std::move(task)).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the task went with the attempt.
  }
}

}  // namespace shell::detail
