#pragma once

#include <webkit2/webkit2.h>

namespace shell::gtk {

// Puts a filtered proxy of the accessibility bus between the context's
// sandboxed web processes and the bus, one that lets the registry tell them
// about listeners that register later: without it a screen reader started
// after the window hears nothing from the page. Call it before the context
// starts a web process. Where there is no accessibility bus, or the proxy
// cannot start, the web processes keep WebKit's own proxy.
void proxy_accessibility_bus(WebKitWebContext* context);

}  // namespace shell::gtk
