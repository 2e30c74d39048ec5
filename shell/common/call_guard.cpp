#include "common/call_guard.hpp"

#include <exception>
#include <string>
#include <utility>

namespace shell {
namespace detail {
namespace {

std::string failure_text(const std::string& command) {
  const std::string start = "Command " + command + " failed: ";
  try {
    throw;
  } catch (const std::exception& error) {
    return start + error.what();
  } catch (...) {
    return start + "an exception of an unknown type";
  }
}

}  // namespace

void run_for_call(const std::shared_ptr<CallReply>& reply, UniqueFunction<void()> body) noexcept {
  try {
    body();
  } catch (...) {
    // Without a call to answer (a task handed a moved-from invocation) it
    // is not lost either: it ends the process.
    if (!reply) std::terminate();
    reply->reject(failure_text(reply->command()));
  }
}

}  // namespace detail

void run_as_task(Invocation invocation, CommandTask task) {
  auto& runtime = invocation.app.runtime();
  runtime.spawn([invocation = std::move(invocation), task = std::move(task)]() mutable {
    const auto reply = detail::ResponderAccess::reply(invocation.responder);
    detail::run_for_call(reply, [&] { task(std::move(invocation)); });
  });
}

}  // namespace shell
