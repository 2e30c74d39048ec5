#include <utility>

#include "shell/invocation.hpp"

namespace shell {

Responder::Responder(std::unique_ptr<ReplyChannel> channel, std::string command)
    : channel_(std::move(channel)), command_(std::move(command)) {}

Responder& Responder::operator=(Responder&& other) noexcept {
  if (this != &other) {
    reject_unanswered();
    channel_ = std::move(other.channel_);
    command_ = std::move(other.command_);
  }
  return *this;
}

Responder::~Responder() { reject_unanswered(); }

void Responder::resolve(Json result) && {
  if (auto channel = std::exchange(channel_, nullptr)) channel->resolve(std::move(result));
}

void Responder::reject(Json error) && {
  if (auto channel = std::exchange(channel_, nullptr)) channel->reject(std::move(error));
}

void Responder::reject_unanswered() {
  if (channel_) std::move(*this).reject("Command " + command_ + " ended without an answer");
}

}  // namespace shell
