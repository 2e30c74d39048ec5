#include "save_outcomes.hpp"

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host {

struct SaveOutcomes::Outcome {
  std::string window;
  std::optional<shell::Json> ended;  // none while under way
};

struct SaveOutcomes::State {
  // A window's saves: those under way, in the order they began, and the one
  // that ended last.
  struct Window {
    std::vector<std::shared_ptr<Outcome>> under_way;
    std::shared_ptr<Outcome> ended_last;
  };

  std::mutex mutex;
  std::condition_variable ended_one;
  bool quitting = false;
  std::map<std::string, Window, std::less<>> windows;
};

SaveOutcomes::Save::Save(std::shared_ptr<State> state, std::shared_ptr<Outcome> outcome)
    : state_(std::move(state)), outcome_(std::move(outcome)) {}

SaveOutcomes::Save::~Save() {
  if (state_) refused(std::string(kEndedUntold));
}

void SaveOutcomes::Save::answered(const shell::Json& answer) { end({{"answer", answer}}); }

void SaveOutcomes::Save::refused(const shell::Json& error) { end({{"error", error}}); }

// The first word holds, as the call's first answer does.
void SaveOutcomes::Save::end(shell::Json outcome) {
  {
    std::lock_guard lock(state_->mutex);
    if (outcome_->ended) return;
    outcome_->ended = std::move(outcome);
    auto& window = state_->windows[outcome_->window];
    std::erase(window.under_way, outcome_);
    window.ended_last = outcome_;
  }
  state_->ended_one.notify_all();
}

SaveOutcomes::SaveOutcomes() : state_(std::make_shared<State>()) {}

SaveOutcomes::Save SaveOutcomes::begin(const std::string& window) {
  auto outcome = std::make_shared<Outcome>(Outcome{window, std::nullopt});
  std::lock_guard lock(state_->mutex);
  state_->windows[window].under_way.push_back(outcome);
  return Save(state_, std::move(outcome));
}

// The save that a page loaded again asks about began before any save of its
// own, and its question may be taken up after a later save began: the save
// asked about is the first still under way, else the one that ended last.
Result<shell::Json> SaveOutcomes::last(const std::string& window) const {
  std::unique_lock lock(state_->mutex);
  const auto found = state_->windows.find(window);
  if (found == state_->windows.end()) return shell::Json(nullptr);
  const auto& saves = found->second;
  const auto outcome = saves.under_way.empty() ? saves.ended_last : saves.under_way.front();
  if (!outcome) return shell::Json(nullptr);
  state_->ended_one.wait(lock, [&] { return outcome->ended || state_->quitting; });
  if (!outcome->ended) return failure(std::string(kQuitting));
  return *outcome->ended;
}

void SaveOutcomes::shutdown() {
  {
    std::lock_guard lock(state_->mutex);
    state_->quitting = true;
  }
  state_->ended_one.notify_all();
}

void save_outcome(shell::Invocation invocation) {
  auto& responder = invocation.responder;
  const auto* outcomes = invocation.app.facility<SaveOutcomes>();
  if (!outcomes) return std::move(responder).resolve(nullptr);
  auto outcome = outcomes->last(invocation.access.window_label);
  if (!outcome) return std::move(responder).reject(outcome.error().message);
  std::move(responder).resolve(std::move(*outcome));
}

}  // namespace host
