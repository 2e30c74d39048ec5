#pragma once

// For the benchmark programs: reports on standard output, as
// "<event> <CLOCK_MONOTONIC nanoseconds>" lines, when the first page of the
// process's web view has finished loading ("load-finished") and when its
// first step was first shown ("welcome-shown"). Call once, after gtk_init.
namespace bench {

void report_first_page();

}  // namespace bench
