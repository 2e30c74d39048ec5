/*
 * Counts the saves under way and records their temporary files, so that quitting can wait for them
 * and clean up after them. begin() raises the count, the Save it gives lowers it when destroyed,
 * and the callbacks from watch() add and drop paths. They share one State with shutdown(), under
 * its mutex.
 */
#include "saves_underway.hpp"

#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <utility>

namespace host {

struct SavesUnderway::Save::State {
  std::mutex mutex;
  std::condition_variable ended_one;
  int running = 0;
  bool quitting = false;
  std::set<std::string> temp_files;
};

SavesUnderway::Save::Save(std::shared_ptr<State> state) : state_(std::move(state)) {}

SavesUnderway::Save::~Save() {
  // A moved-from Save holds no state, so each count is given back once.
  if (!state_) return;
  {
    std::lock_guard lock(state_->mutex);
    --state_->running;
  }
  state_->ended_one.notify_all();
}

TempFileWatch SavesUnderway::Save::watch() const {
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

SavesUnderway::SavesUnderway(std::chrono::milliseconds quit_wait)
    : quit_wait_(quit_wait), state_(std::make_shared<Save::State>()) {}

std::optional<SavesUnderway::Save> SavesUnderway::begin() {
  std::lock_guard lock(state_->mutex);
  if (state_->quitting) return std::nullopt;
  ++state_->running;
  return Save(state_);
}

void SavesUnderway::shutdown() {
  std::unique_lock lock(state_->mutex);
  state_->ended_one.wait_for(lock, quit_wait_, [&] { return state_->running == 0; });
  // Set under the lock that guards the paths: a file made before is in the set, one made after is
  // unlinked by the callback itself.
  state_->quitting = true;
  for (const auto& path : state_->temp_files) ::unlink(path.c_str());
  state_->temp_files.clear();
}

}  // namespace host
