#pragma once

#include <webkit2/webkit2.h>

#include <functional>

#include "gtk/a11y_bus_folder.hpp"

namespace shell::gtk {

// Puts a filtered proxy of the accessibility bus between the context's
// sandboxed web processes and the bus, one that lets the registry tell them
// about listeners that register later: without it a screen reader started
// after the window hears nothing from the page. It listens in `folder`, whose
// address the web processes were given, runs inside bwrap and a seccomp
// filter, and is started again should it die; `reconnect` then has the views'
// web processes replaced, since their connections died with it. Call it
// before the context starts a web process.
void proxy_accessibility_bus(WebKitWebContext* context, const A11yBusFolder& folder,
                             std::function<void()> reconnect);

}  // namespace shell::gtk
