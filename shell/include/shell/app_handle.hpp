#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>

#include "shell/unique_function.hpp"

namespace shell {

class Facility;

// Runs tasks on worker threads, never on the main thread. Starting a task
// returns at once and nobody waits for it. The work of a page call goes
// through run_as_task() (shell/invocation.hpp), which answers the call when
// it throws; an exception that escapes any other task ends the process, as
// one that escapes a thread does.
class TaskRuntime {
 public:
  virtual ~TaskRuntime() = default;
  virtual void spawn(UniqueFunction<void()> task) = 0;
};

namespace detail {

class HandleAccess;
class PanelHost;

// What a handle to the running application reaches.
class AppServices {
 public:
  virtual ~AppServices() = default;
  virtual Facility* find_facility(std::string_view name) const = 0;
  // The shared runtime.
  virtual TaskRuntime& runtime() = 0;
  // The platform's panels, for the shell's dialog facility; none without a platform.
  virtual PanelHost* panel_host() const { return nullptr; }
};

}  // namespace detail

// The shell's shared handle to the running application.
class AppHandle {
 public:
  explicit AppHandle(std::shared_ptr<detail::AppServices> services)
      : services_(std::move(services)) {}

  // The registered facility of type F (looked up under F::kName), or null.
  template <std::derived_from<Facility> F>
  F* facility() const {
    return dynamic_cast<F*>(services_->find_facility(F::kName));
  }

  TaskRuntime& runtime() const { return services_->runtime(); }

 private:
  friend class detail::HandleAccess;

  std::shared_ptr<detail::AppServices> services_;
};

}  // namespace shell
