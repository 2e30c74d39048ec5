#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/app_handle.hpp"

namespace shell {

using Json = nlohmann::json;

// Carries one answer back to the page that made a call. Each platform layer
// provides one; both operations may be called from any thread.
class ReplyChannel {
 public:
  virtual ~ReplyChannel() = default;
  virtual void resolve(Json result) = 0;
  virtual void reject(Json error) = 0;
};

// Answers one page call exactly once. A responder that is dropped unanswered
// (its task ended early or threw) rejects the call, so the page never waits
// forever.
class Responder {
 public:
  Responder(std::unique_ptr<ReplyChannel> channel, std::string command);
  Responder(Responder&&) noexcept = default;
  Responder& operator=(Responder&&) noexcept;
  ~Responder();

  void resolve(Json result) &&;
  void reject(Json error) &&;

 private:
  void reject_unanswered();

  std::unique_ptr<ReplyChannel> channel_;
  std::string command_;
};

// What the shell's access check found out about the caller.
struct AccessInfo {
  std::string window_label;
  std::string origin;
};

// One page call, as the shell hands it to a command handler or facility.
struct Invocation {
  std::string command;
  Json args;
  Responder responder;
  AccessInfo access;
  AppHandle app;
};

enum class Handled : bool { no = false, yes = true };

}  // namespace shell
