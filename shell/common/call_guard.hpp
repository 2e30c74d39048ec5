#pragma once

#include <memory>

#include "common/call_reply.hpp"
#include "shell/unique_function.hpp"

namespace shell::detail {

// Runs `body`, a handler or a task of the call that `reply` answers. This is
// the one place where an exception becomes an answer: one that escapes
// `body` rejects the call with "Command <name> failed: " and the exception's
// text, unless the call was answered already. Every page call's handler runs
// here on the main thread (CommandRouter::dispatch), every call's task on its
// worker (run_as_task), so a platform's bridge never sees one.
void run_for_call(const std::shared_ptr<CallReply>& reply, UniqueFunction<void()> body) noexcept;

}  // namespace shell::detail
