#include "save_tracker.hpp"

#include <unistd.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace host {

struct SaveTracker::Outcome {
  std::string window;
  std::optional<shell::Json> ended;  // none while under way
};

struct SaveTracker::State {
  // A window's saves: those under way, in the order they began, and the one
  // that ended last.
  struct Window {
    std::vector<std::shared_ptr<Outcome>> under_way;
    std::shared_ptr<Outcome> ended_last;
  };

  std::mutex mutex;
  // A save or a writing ended, or quitting began.
  std::condition_variable changed;
  int writing = 0;
  bool quitting = false;
  std::set<std::string> temp_files;
  std::map<std::string, Window, std::less<>> windows;
};

SaveTracker::Writing::Writing(std::shared_ptr<State> state) : state_(std::move(state)) {}

SaveTracker::Writing::~Writing() {
  if (!state_) return;
  {
    std::lock_guard lock(state_->mutex);
    --state_->writing;
  }
  state_->changed.notify_all();
}

TempFileWatch SaveTracker::Writing::watch() const {
  return {
      .made =
          [state = state_](const std::string& path) {
            std::lock_guard lock(state->mutex);
            if (state->quitting) {
              ::unlink(path.c_str());
            } else {
              state->temp_files.insert(path);
            }
          },
      .gone =
          [state = state_](const std::string& path) {
            std::lock_guard lock(state->mutex);
            state->temp_files.erase(path);
          },
  };
}

SaveTracker::Save::Save(std::shared_ptr<State> state, std::shared_ptr<Outcome> outcome)
    : state_(std::move(state)), outcome_(std::move(outcome)) {}

SaveTracker::Save::~Save() {
  if (state_) refused(std::string(kEndedUntold));
}

std::optional<SaveTracker::Writing> SaveTracker::Save::start_writing() const {
  std::lock_guard lock(state_->mutex);
  if (state_->quitting) return std::nullopt;
  ++state_->writing;
  return Writing(state_);
}

void SaveTracker::Save::answered(const shell::Json& answer) { end({{"answer", answer}}); }

void SaveTracker::Save::refused(const shell::Json& error) { end({{"error", error}}); }

// The first word holds, as the call's first answer does.
void SaveTracker::Save::end(shell::Json outcome) {
  {
    std::lock_guard lock(state_->mutex);
    if (outcome_->ended) return;
    outcome_->ended = std::move(outcome);
    auto& window = state_->windows[outcome_->window];
    std::erase(window.under_way, outcome_);
    window.ended_last = outcome_;
  }
  state_->changed.notify_all();
}

SaveTracker::SaveTracker(std::chrono::milliseconds quit_wait)
    : quit_wait_(quit_wait), state_(std::make_shared<State>()) {}

SaveTracker::Save SaveTracker::begin(const std::string& window) {
  auto outcome = std::make_shared<Outcome>(Outcome{window, std::nullopt});
  std::lock_guard lock(state_->mutex);
  state_->windows[window].under_way.push_back(outcome);
  return Save(state_, std::move(outcome));
}

// The save that a page loaded again asks about began before any save of its
// own, and its question may be taken up after a later save began: the save
// asked about is the first still under way, else the one that ended last.
Result<shell::Json> SaveTracker::last(const std::string& window) const {
  std::unique_lock lock(state_->mutex);
  const auto found = state_->windows.find(window);
  if (found == state_->windows.end()) return shell::Json(nullptr);
  const auto& saves = found->second;
  const auto outcome = saves.under_way.empty() ? saves.ended_last : saves.under_way.front();
  if (!outcome) return shell::Json(nullptr);
  state_->changed.wait(lock, [&] { return outcome->ended || state_->quitting; });
  if (!outcome->ended) return failure(std::string(kQuitting));
  return *outcome->ended;
}

void SaveTracker::shutdown() {
  {
    std::unique_lock lock(state_->mutex);
    state_->changed.wait_for(lock, quit_wait_, [&] { return state_->writing == 0; });
    state_->quitting = true;
    for (const auto& path : state_->temp_files) ::unlink(path.c_str());
    state_->temp_files.clear();
  }
  state_->changed.notify_all();
}

void save_outcome(shell::Invocation invocation) {
  auto& responder = invocation.responder;
  const auto* saves = invocation.app.facility<SaveTracker>();
  if (!saves) return std::move(responder).resolve(nullptr);
  auto outcome = saves->last(invocation.access.window_label);
  if (!outcome) return std::move(responder).reject(outcome.error().message);
  std::move(responder).resolve(std::move(*outcome));
}

}  // namespace host
