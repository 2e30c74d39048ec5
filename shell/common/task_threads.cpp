#include "common/task_threads.hpp"

#include <system_error>
#include <thread>
#include <utility>

namespace shell::detail {

// Dropping a task may release the last handle to the application and with it
// this runtime, so nothing of it is touched once the task is on its way. A
// call's task answers its own exceptions (run_as_task); one that escapes any
// other task ends the process, as it does from any thread.
void TaskThreads::spawn(UniqueFunction<void()> task) {
  if (closed_) return;
  try {
    std::thread(std::move(task)).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the task went with the attempt.
  }
}

}  // namespace shell::detail
