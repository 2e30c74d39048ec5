#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace shell {

template <class Signature>
class UniqueFunction;

// A callable that is owned, moved and never copied, so that it may hold what
// cannot be copied (a responder, a promise). The standard's move-only
// function is missing from some standard libraries that the shell builds
// with. Two plain function pointers stand in for a virtual table, so that
// each callable type adds no type information to the program.
template <class R, class... Args>
class UniqueFunction<R(Args...)> {
 public:
  UniqueFunction() = default;
  UniqueFunction(std::nullptr_t) {}

  template <class F>
  requires(!std::same_as<std::remove_cvref_t<F>, UniqueFunction> &&
           std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) UniqueFunction(F&& callable)
      : object_(new std::decay_t<F>(std::forward<F>(callable))),
        call_(&call<std::decay_t<F>>),
        destroy_(&destroy<std::decay_t<F>>) {}

  UniqueFunction(UniqueFunction&& other) noexcept
      : object_(std::exchange(other.object_, nullptr)),
        call_(std::exchange(other.call_, nullptr)),
        destroy_(std::exchange(other.destroy_, nullptr)) {}

  UniqueFunction& operator=(UniqueFunction&& other) noexcept {
    if (this != &other) {
      reset();
      object_ = std::exchange(other.object_, nullptr);
      call_ = std::exchange(other.call_, nullptr);
      destroy_ = std::exchange(other.destroy_, nullptr);
    }
    return *this;
  }

  ~UniqueFunction() { reset(); }

  explicit operator bool() const noexcept { return object_ != nullptr; }

  // Calling an empty one is a fault of the caller's.
  R operator()(Args... args) { return call_(object_, std::forward<Args>(args)...); }

 private:
  template <class F>
  static R call(void* object, Args&&... args) {
    if constexpr (std::is_void_v<R>) {
      std::invoke(*static_cast<F*>(object), std::forward<Args>(args)...);
    } else {
      return std::invoke(*static_cast<F*>(object), std::forward<Args>(args)...);
    }
  }

  template <class F>
  static void destroy(void* object) noexcept {
    delete static_cast<F*>(object);
  }

  // What the callable holds may reach this one again as it goes, so it is
  // let go of only once this one is empty.
  void reset() noexcept {
    void* object = std::exchange(object_, nullptr);
    auto* destroy = std::exchange(destroy_, nullptr);
    call_ = nullptr;
    if (object) destroy(object);
  }

  void* object_ = nullptr;
  R (*call_)(void*, Args&&...) = nullptr;
  void (*destroy_)(void*) noexcept = nullptr;
};

}  // namespace shell
