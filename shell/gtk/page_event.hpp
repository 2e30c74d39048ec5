#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <optional>
#include <string_view>

#include "shell/invocation.hpp"
#include "shell/unique_function.hpp"

namespace shell::gtk {

// The page's answer to an event; none when the page could not be asked (no
// page, or its handler threw).
using PageAnswer = std::optional<Json>;

// Hands `event` to the page that `view` shows (see common/page_events.hpp).
// `answered` runs once on the main thread with the page's answer, unless
// `cancellable` (may be null) is cancelled first; then it never runs.
void deliver_page_event(WebKitWebView* view, std::string_view event, GCancellable* cancellable,
                        UniqueFunction<void(PageAnswer)> answered);

}  // namespace shell::gtk
