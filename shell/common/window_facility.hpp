#pragma once

#include <memory>

#include "shell/facility.hpp"

namespace shell::detail {

// The shell's own facility "window": the page of each window hears the
// window's events (common/page_events.hpp) through __HOST__.window.on(name,
// handler), and closes its window without being asked again through
// __HOST__.window.close() ("window.close").
std::unique_ptr<Facility> make_window_facility();

}  // namespace shell::detail
