/*
 * Collects the replies to page calls so that a test can wait for them and compare them. A
 * responder made here owns a RecordingChannel, which turns resolve or reject into an Answer and
 * adds it to an Answers list. The test and the channel share that list, so a late reply still has
 * somewhere to go after the test has let go of it.
 */
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "shell/invocation.hpp"

namespace test {

// Equality covers both the flag and the value, so resolved(1) and rejected(1) differ.
struct Answer {
  bool resolved = false;
  shell::Json value;

  bool operator==(const Answer&) const = default;
  // Gives a failed comparison readable output, such as "resolved 1".
  friend std::ostream& operator<<(std::ostream& out, const Answer& answer) {
    return out << (answer.resolved ? "resolved " : "rejected ") << answer.value.dump();
  }
};

inline Answer resolved(shell::Json value) { return {true, std::move(value)}; }
inline Answer rejected(shell::Json value) { return {false, std::move(value)}; }

// The answers that calls got, from whichever thread gave them.
class Answers {
 public:
  void add(Answer answer) {
    {
      // The inner block frees the mutex before the notification, so a woken waiter can take it at
      // once.
      std::lock_guard lock(mutex_);
      list_.push_back(std::move(answer));
    }
    added_.notify_all();
  }

  // The answers so far, once there are at least `count` of them (or the
  // timeout has passed).
  std::vector<Answer> wait_for(std::size_t count,
                               std::chrono::seconds timeout = std::chrono::seconds(20)) {
    std::unique_lock lock(mutex_);
    // The condition is tested before sleeping, so earlier answers count, and again after each
    // wake-up. A timeout is not reported: the list is simply shorter than `count`, and the caller
    // has to check its size.
    added_.wait_for(lock, timeout, [&] { return list_.size() >= count; });
    return list_;
  }

  std::vector<Answer> now() {
    // Returns a copy made under the lock, so the caller can read it while other threads add more.
    std::lock_guard lock(mutex_);
    return list_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable added_;
  std::vector<Answer> list_;
};

class RecordingChannel final : public shell::ReplyChannel {
 public:
  explicit RecordingChannel(std::shared_ptr<Answers> answers) : answers_(std::move(answers)) {}
  void resolve(shell::Json result) override { answers_->add(resolved(std::move(result))); }
  void reject(shell::Json error) override { answers_->add(rejected(std::move(error))); }

 private:
  std::shared_ptr<Answers> answers_;
};

inline shell::Responder recording_responder(const std::shared_ptr<Answers>& answers,
                                            std::string command) {
  return shell::Responder(std::make_unique<RecordingChannel>(answers), std::move(command));
}

// A page call of `command` from the window "main" whose answer lands in
// `answers`.
inline shell::Invocation invocation(std::string command, const std::shared_ptr<Answers>& answers,
                                    shell::AppHandle app, shell::Json args = shell::Json::object(),
                                    std::string window = "main") {
  // Copies `command`, and so has to come before the return statement, which moves it away.
  auto responder = recording_responder(answers, command);
  return shell::Invocation{std::move(command), std::move(args), std::move(responder),
                           shell::AccessInfo{std::move(window), "gcw://app"}, std::move(app)};
}

}  // namespace test
