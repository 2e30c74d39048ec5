#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace shell {

class Facility;

// Runs command tasks on worker threads, never on the main thread. Starting a
// task returns at once and nobody waits for it.
class TaskRuntime {
 public:
  virtual ~TaskRuntime() = default;
  virtual void spawn(std::move_only_function<void()> task) = 0;
};

namespace detail {

// The running application as a platform layer provides it.
class AppCore {
 public:
  virtual ~AppCore() = default;
  virtual Facility* find_facility(std::string_view name) const = 0;
  // The shared runtime, made on first use.
  virtual TaskRuntime& runtime() = 0;
};

}  // namespace detail

// The shell's shared handle to the running application.
class AppHandle {
 public:
  explicit AppHandle(std::shared_ptr<detail::AppCore> core) : core_(std::move(core)) {}

  // The registered facility of type F (looked up under F::kName), or null.
  template <std::derived_from<Facility> F>
  F* facility() const {
    return dynamic_cast<F*>(core_->find_facility(F::kName));
  }

  TaskRuntime& runtime() const { return core_->runtime(); }

  // For the platform layer, which knows what lies behind the core.
  detail::AppCore& core() const { return *core_; }

 private:
  std::shared_ptr<detail::AppCore> core_;
};

}  // namespace shell
