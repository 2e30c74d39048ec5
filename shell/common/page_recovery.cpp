/*
 * Decides whether a window's ended page is loaded again and hands its kept answers back once.
 * keep() stores them, page_ended() marks them as due, and take_restored() clears that mark.
 */
#include "common/page_recovery.hpp"

#include <utility>

namespace shell::detail {

Result<void> PageRecovery::keep(std::string_view window, Json answers) {
  // Measured before anything is stored, so a refusal leaves the earlier answers in place.
  if (answers.dump().size() > kMostKeptBytes) {
    return std::unexpected(Error{std::string(kTooLarge)});
  }
  auto found = windows_.find(window);
  if (found == windows_.end()) found = windows_.emplace(std::string(window), Kept{}).first;
  found->second.answers = std::move(answers);
  return {};
}

Json PageRecovery::take_restored(std::string_view window) {
  const auto found = windows_.find(window);
  if (found == windows_.end() || !found->second.restarted) return nullptr;
  found->second.restarted = false;
  // A copy, so the answers survive for another restart.
  return found->second.answers;
}

PageEnd PageRecovery::page_ended(std::string_view window) {
  auto found = windows_.find(window);
  if (found == windows_.end()) found = windows_.emplace(std::string(window), Kept{}).first;
  auto& kept = found->second;
  const auto now = now_();
  // Ending 9 seconds after a reload closes the window; ending after 10 reloads it. Erasing the
  // entry lets a later window with this label start afresh.
  if (kept.reloaded_at && now - *kept.reloaded_at < kCrashLoop) {
    windows_.erase(found);
    return {.reload = false,
            .message =
                "The page stopped unexpectedly again, soon after it was restarted, so it "
                "was not restarted once more. The window will close."};
  }
  kept.reloaded_at = now;
  kept.restarted = !kept.answers.is_null();
  return {.reload = true, .message = {}};
}

}  // namespace shell::detail
