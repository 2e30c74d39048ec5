#pragma once

// For the benchmark programs: answers, for the web view of the process's
// first page, where an element is on the screen, so that bench/run can point
// and click at it as a person would. Each line "where SELECTOR" on standard
// input is answered on standard output with "at X Y", the root-window
// coordinates of the centre of the first element that matches SELECTOR, or
// with "at none". Call once, after gtk_init.
namespace bench {

void answer_places();

}  // namespace bench
