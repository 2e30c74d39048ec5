#pragma once

#include <memory>

#include "common/page_recovery.hpp"
#include "shell/facility.hpp"

namespace shell::detail {

// The shell's facility "recovery", for the page of each window (in page
// script as __HOST__.recovery.keep(answers) and .kept()):
// "recovery.keep_answers" keeps its arguments as the page's answers (the page
// calls it at each change), "recovery.kept_answers" gives them back to the
// page that was loaded again after its process died, and null to any other.
std::unique_ptr<Facility> make_recovery_facility(std::shared_ptr<PageRecovery> recovery);

}  // namespace shell::detail
