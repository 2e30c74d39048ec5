#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "common/recovery_file.hpp"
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
// process died comes back with them. Only the answers of a page that ended
// again soon after its restart are written, to the recovery file, which the
// next start offers back. Main thread only.
class PageRecovery {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // A page that ends again this soon after it was reloaded would only end
  // again: it is not reloaded a second time.
  static constexpr std::chrono::seconds kCrashLoop{10};
  // More than the answers of the largest document that the wizard opens
  // (4 MiB) take in the form that the page keeps; a page cannot fill the
  // memory.
  static constexpr std::size_t kMostKeptBytes = 16 << 20;
  static constexpr std::string_view kTooLarge = "The answers are too large to keep";
  // The member of the answers (an object) that is kept for a restart within
  // the run but never written to the recovery file: the page puts there
  // what must not be stored on disk.
  static constexpr std::string_view kMemoryOnly = "memoryOnly";

  explicit PageRecovery(std::optional<RecoveryFile> file = std::nullopt,
                        Clock now = std::chrono::steady_clock::now)
      : file_(std::move(file)), now_(std::move(now)) {}

  // Replaces the window's kept answers. Null, or answers too large to keep
  // (their member kMemoryOnly included),
  // leave none: a reloaded page is then told that its answers were lost
  // rather than given older ones. The page that was offered the recovery
  // file's answers keeps its own once it has restored or discarded them:
  // the file then goes.
  Result<void> keep(std::string_view window, Json answers);

  // For the first load after a reload, {"kept": the answers}, or
  // {"kept": null} when they could not be kept. For the first load of the
  // run, {"kept": the answers, "lastSession": true} when the recovery file
  // holds some, which are without their member kMemoryOnly. Null for any other load.
  Json take_restored(std::string_view window);

  PageEnd page_ended(std::string_view window);

 private:
  struct Kept {
    // The answers' JSON text, which takes a fraction of the memory of their
    // parsed form, without their member kMemoryOnly; none when nothing was
    // handed over yet.
    std::optional<std::string> answers;
    // That member's JSON text, when they had one.
    std::optional<std::string> memory_only;
    bool lost = false;
    bool restarted = false;
    std::optional<std::chrono::steady_clock::time_point> reloaded_at;
  };

  Kept& of(std::string_view window);
  Json last_session();
  // Writes the window's answers to the recovery file: false when it holds
  // none or they could not be written.
  bool write_down(const Kept& kept);

  std::optional<RecoveryFile> file_;
  bool file_read_ = false;
  // The window that the file's answers were given to.
  std::optional<std::string> offered_to_;
  Clock now_;
  std::map<std::string, Kept, std::less<>> windows_;
};

}  // namespace shell::detail
