#include "common/page_recovery.hpp"

#include <utility>

namespace shell::detail {

PageRecovery::Kept& PageRecovery::of(std::string_view window) {
  auto found = windows_.find(window);
  if (found == windows_.end()) found = windows_.emplace(std::string(window), Kept{}).first;
  return found->second;
}

Result<void> PageRecovery::keep(std::string_view window, const Json& answers) {
  auto& kept = of(window);
  std::string text = answers.is_null() ? std::string() : answers.dump();
  const bool too_large = text.size() > kMostKeptBytes;
  if (answers.is_null() || too_large) {
    kept.answers.reset();
    kept.lost = true;
    if (too_large) return std::unexpected(Error{std::string(kTooLarge)});
    return {};
  }
  kept.answers = std::move(text);
  kept.lost = false;
  return {};
}

Json PageRecovery::take_restored(std::string_view window) {
  const auto found = windows_.find(window);
  if (found == windows_.end() || !found->second.restarted) return nullptr;
  auto& kept = found->second;
  kept.restarted = false;
  if (!kept.answers) return {{"kept", nullptr}};
  return {{"kept", Json::parse(*kept.answers)}};
}

PageEnd PageRecovery::page_ended(std::string_view window) {
  auto& kept = of(window);
  const auto now = now_();
  if (kept.reloaded_at && now - *kept.reloaded_at < kCrashLoop) {
    windows_.erase(windows_.find(window));
    return {.reload = false,
            .message =
                "The page stopped unexpectedly again, soon after it was restarted, so it "
                "was not restarted once more. The window will close."};
  }
  kept.reloaded_at = now;
  kept.restarted = kept.answers.has_value() || kept.lost;
  return {.reload = true, .message = {}};
}

}  // namespace shell::detail
