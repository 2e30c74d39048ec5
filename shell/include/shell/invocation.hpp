#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/app_handle.hpp"
#include "shell/unique_function.hpp"

namespace shell {

namespace detail {
class CallReply;
class ResponderAccess;
}  // namespace detail

using Json = nlohmann::json;

// Carries one answer back to the page that made a call. Each platform layer
// provides one; both operations may be called from any thread.
class ReplyChannel {
 public:
  virtual ~ReplyChannel() = default;
  virtual void resolve(Json result) = 0;
  virtual void reject(Json error) = 0;
};

// Answers one page call exactly once: the first answer goes to the page, any
// later one nowhere. A call whose responder is dropped unanswered (its task
// ended early) is rejected, so the page never waits forever; one whose handler
// or task throws is rejected with the exception's text.
class Responder {
 public:
  Responder(std::unique_ptr<ReplyChannel> channel, std::string command);
  Responder(Responder&&) noexcept = default;
  Responder& operator=(Responder&&) noexcept = default;
  ~Responder() = default;

  void resolve(Json result) &&;
  void reject(Json error) &&;

 private:
  friend class detail::ResponderAccess;

  std::shared_ptr<detail::CallReply> reply_;  // none once moved from
};

// What the shell's access check found out about the caller.
struct AccessInfo {
  std::string window_label;
  std::string origin;
};

// One page call, as the shell hands it to a command handler or facility: by
// value, so that whoever takes it owns it and moves from it as it likes.
struct Invocation {
  std::string command;
  Json args;
  Responder responder;
  AccessInfo access;
  AppHandle app;
};

enum class Handled : bool { no = false, yes = true };

// The work of one call, run as a task with the call's invocation.
using CommandTask = UniqueFunction<void(Invocation)>;

// Runs `task` on a worker thread of the invocation's application, handing it
// the invocation; returns at once. An exception that escapes `task` rejects
// the call with its text, even when the task had handed its responder on.
void run_as_task(Invocation invocation, CommandTask task);

}  // namespace shell
