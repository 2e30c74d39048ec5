#pragma once

#include <memory>

#include "common/page_recovery.hpp"
#include "shell/facility.hpp"

namespace shell::detail {

// The shell's facility "recovery", for the page of each window (in page
// script as __HOST__.recovery.keep(answers) and .kept()):
// "recovery.keep_answers" keeps its arguments as the page's answers (the page
// calls it at each change; null when they cannot be kept, which drops the
// older ones), "recovery.kept_answers" gives the page that was loaded again
// after its process died {"kept": the answers, or null when they could not
// be kept}, and null to any other.
std::unique_ptr<Facility> make_recovery_facility(std::shared_ptr<PageRecovery> recovery);

}  // namespace shell::detail
