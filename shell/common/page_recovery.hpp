#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "shell/error.hpp"
#include "shell/invocation.hpp"

namespace shell::detail {

// What the platform does with a window whose page ended unexpectedly: load
// the page again, or show `message` and close the window.
struct PageEnd {
  bool reload = true;
  std::string message;
};

// Keeps each window's last answers in memory, so that a page whose web
// process died comes back with them; nothing is written anywhere. Main thread
// only.
class PageRecovery {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // A page that ends again this soon after it was reloaded would only end
  // again: it is not reloaded a second time.
  static constexpr std::chrono::seconds kCrashLoop{10};
  // Far more than the wizard's answers take; a page cannot fill the memory.
  static constexpr std::size_t kMostKeptBytes = 1 << 20;
  static constexpr std::string_view kTooLarge = "The answers are too large to keep";

  explicit PageRecovery(Clock now = std::chrono::steady_clock::now) : now_(std::move(now)) {}

  // Replaces the window's kept answers.
  Result<void> keep(std::string_view window, Json answers);

  // The kept answers for the first load after a reload; null for any other.
  Json take_restored(std::string_view window);

  PageEnd page_ended(std::string_view window);

 private:
  struct Kept {
    Json answers;
    bool restarted = false;
    std::optional<std::chrono::steady_clock::time_point> reloaded_at;
  };

  Clock now_;
  std::map<std::string, Kept, std::less<>> windows_;
};

}  // namespace shell::detail
