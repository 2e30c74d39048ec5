#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "shell/invocation.hpp"

namespace shell::detail {

// The answer of one page call, shared by its responder and by whoever runs
// the call's handler or task, so that an exception escaping them still
// answers the call after the responder has gone (or been handed on). The
// first answer goes to the channel, which goes with it; later ones go
// nowhere. Any thread.
class CallReply {
 public:
  CallReply(std::unique_ptr<ReplyChannel> channel, std::string command);
  CallReply(const CallReply&) = delete;
  CallReply& operator=(const CallReply&) = delete;
  // A call left unanswered is rejected with "Command <name> ended without an
  // answer".
  ~CallReply();

  const std::string& command() const { return command_; }

  void resolve(Json result);
  void reject(Json error);

 private:
  std::unique_ptr<ReplyChannel> take_channel();

  std::mutex mutex_;  // guards channel_
  std::unique_ptr<ReplyChannel> channel_;
  const std::string command_;
};

class ResponderAccess {
 public:
  // The reply that `responder` answers; none for a moved-from one.
  static std::shared_ptr<CallReply> reply(const Responder& responder) { return responder.reply_; }
};

}  // namespace shell::detail
