#pragma once

#include "shell/invocation.hpp"

namespace host {

// The body of the save command, run as a task on a worker thread. Answers
// the call through the invocation's responder.
void save_config(shell::Invocation invocation);

}  // namespace host
