/*
 * Holds each window's latest answers as JSON text and decides what follows when its page ends.
 * keep() stores them, page_ended() marks the window as restarted, and the reloaded page's
 * take_restored() hands them back once. A page that ends again too soon has its answers written to
 * the recovery file instead.
 */
#include "common/page_recovery.hpp"

#include <utility>

namespace shell::detail {

PageRecovery::Kept& PageRecovery::of(std::string_view window) {
  auto found = windows_.find(window);
  if (found == windows_.end()) found = windows_.emplace(std::string(window), Kept{}).first;
  return found->second;
}

Result<void> PageRecovery::keep(std::string_view window, Json answers) {
  // `offered_to_` is set only after a successful read, so `file_` is present here.
  if (offered_to_ == window) {
    file_->remove();
    offered_to_.reset();
  }
  auto& kept = of(window);
  std::optional<std::string> memory_only;
  if (const auto member = answers.is_object() ? answers.find(kMemoryOnly) : answers.end();
      member != answers.end()) {
    // Split off before the text is made, so that write_down() cannot put this member on disk.
    memory_only = member->dump();
    answers.erase(member);
  }
  std::string text = answers.is_null() ? std::string() : answers.dump();
  const bool too_large = text.size() + (memory_only ? memory_only->size() : 0) > kMostKeptBytes;
  if (answers.is_null() || too_large) {
    kept.answers.reset();
    kept.memory_only.reset();
    kept.lost = true;
    if (too_large) return std::unexpected(Error{std::string(kTooLarge)});
    return {};
  }
  kept.answers = std::move(text);
  kept.memory_only = std::move(memory_only);
  kept.lost = false;
  return {};
}

Json PageRecovery::last_session() {
  if (!file_ || file_read_) return nullptr;
  // Set before reading, so the file is tried once in a run, whatever the outcome.
  file_read_ = true;
  const auto text = file_->read(kMostKeptBytes);
  if (!text) return nullptr;
  auto answers = Json::parse(*text, nullptr, false);
  if (answers.is_discarded() || !answers.is_object()) {
    // Not answers that this program wrote: nothing to offer.
    file_->remove();
    return nullptr;
  }
  return {{"kept", std::move(answers)}, {"lastSession", true}};
}

Json PageRecovery::take_restored(std::string_view window) {
  const auto found = windows_.find(window);
  if (found == windows_.end() || !found->second.restarted) {
    auto offered = last_session();
    if (!offered.is_null()) offered_to_ = std::string(window);
    return offered;
  }
  auto& kept = found->second;
  kept.restarted = false;
  if (!kept.answers) return {{"kept", nullptr}};
  auto answers = Json::parse(*kept.answers);
  if (kept.memory_only) answers[kMemoryOnly] = Json::parse(*kept.memory_only);
  return {{"kept", std::move(answers)}};
}

PageEnd PageRecovery::page_ended(std::string_view window) {
  auto& kept = of(window);
  const auto now = now_();
  // With a reload at 0 s, an end at 4 s closes the window; an end at 12 s reloads again and
  // restarts the count from there.
  if (kept.reloaded_at && now - *kept.reloaded_at < kCrashLoop) {
    std::string message =
        "The page stopped unexpectedly again, soon after it was restarted, so it was not "
        "restarted once more. The window will close.";
    if (write_down(kept)) message += " Your answers were kept for the next start.";
    // Must come after write_down(), since `kept` refers into the erased entry.
    windows_.erase(windows_.find(window));
    return {.reload = false, .message = std::move(message)};
  }
  kept.reloaded_at = now;
  // A page that never handed anything over is not marked, so its next load is not told of lost
  // answers.
  kept.restarted = kept.answers.has_value() || kept.lost;
  return {.reload = true, .message = {}};
}

bool PageRecovery::write_down(const Kept& kept) {
  return file_ && kept.answers && file_->write(*kept.answers);
}

}  // namespace shell::detail
