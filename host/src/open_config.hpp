#pragma once

#include "shell/invocation.hpp"

namespace host {

// The body of the open command, run as a task on a worker thread. Reads no
// arguments; answers the call through the invocation's responder with null
// when the open panel is cancelled, else with the chosen file's "path",
// "name" and "content".
void open_config(shell::Invocation& invocation);

}  // namespace host
