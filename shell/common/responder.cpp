/*
 * Carries a call's one answer to its channel. A Responder passes the value to a shared CallReply,
 * whose first resolve or reject takes the channel, so later answers find none and are dropped.
 */
#include <utility>

#include "common/call_reply.hpp"

namespace shell {
namespace detail {

CallReply::CallReply(std::unique_ptr<ReplyChannel> channel, std::string command)
    : channel_(std::move(channel)), command_(std::move(command)) {}

CallReply::~CallReply() {
  if (channel_) channel_->reject("Command " + command_ + " ended without an answer");
}

std::unique_ptr<ReplyChannel> CallReply::take_channel() {
  // The lock covers only the move, so of two racing answers one gets the channel, and it is called
  // with the mutex free.
  std::lock_guard lock(mutex_);
  return std::move(channel_);
}

void CallReply::resolve(Json result) {
  if (const auto channel = take_channel()) channel->resolve(std::move(result));
}

void CallReply::reject(Json error) {
  if (const auto channel = take_channel()) channel->reject(std::move(error));
}

}  // namespace detail

Responder::Responder(std::unique_ptr<ReplyChannel> channel, std::string command)
    : reply_(std::make_shared<detail::CallReply>(std::move(channel), std::move(command))) {}

void Responder::resolve(Json result) && {
  // Emptying reply_ first makes a second answer from this responder do nothing.
  if (const auto reply = std::exchange(reply_, nullptr)) reply->resolve(std::move(result));
}

void Responder::reject(Json error) && {
  if (const auto reply = std::exchange(reply_, nullptr)) reply->reject(std::move(error));
}

}  // namespace shell
