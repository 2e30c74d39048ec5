#pragma once

#include "shell/unique_function.hpp"

namespace shell::gtk {

// Queues `work` to run on the main thread from its event loop. It never runs
// on the calling thread, even when the main thread is idle between loop
// iterations.
void post_to_main_loop(UniqueFunction<void()> work);

// Runs what the main loop has pending, for a bounded number of rounds.
void drain_main_loop();

}  // namespace shell::gtk
