#include "save_outcomes.hpp"

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace host {

struct SaveOutcomes::Outcome {
  std::optional<shell::Json> ended;  // none while under way
};

struct SaveOutcomes::State {
  std::mutex mutex;
  std::condition_variable ended_one;
  bool quitting = false;
  std::map<std::string, std::shared_ptr<Outcome>, std::less<>> last;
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
  }
  state_->ended_one.notify_all();
}

SaveOutcomes::SaveOutcomes() : state_(std::make_shared<State>()) {}

SaveOutcomes::Save SaveOutcomes::begin(const std::string& window) {
  auto outcome = std::make_shared<Outcome>();
  std::lock_guard lock(state_->mutex);
  state_->last.insert_or_assign(window, outcome);
  return Save(state_, std::move(outcome));
}

Result<shell::Json> SaveOutcomes::last(const std::string& window) const {
  std::unique_lock lock(state_->mutex);
  const auto found = state_->last.find(window);
  if (found == state_->last.end()) return shell::Json(nullptr);
  // This save, though another may begin meanwhile.
  const auto outcome = found->second;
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
