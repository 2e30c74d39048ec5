#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "shell/invocation.hpp"

// Events that the shell hands to a window's page: the window's close request
// and the menu's page items. The page listens through __HOST__.window.on();
// whatever its handler returns is the page's answer.
namespace shell::detail {

// Asked whenever the window is to close: closing it, or quitting. The window
// stays open only when the page answers false; a page that keeps it is
// itself to close it later, if the user agrees (window.close).
inline constexpr std::string_view kCloseRequestEvent = "close-request";

// Told once the host has taken a document handed over after start: the page
// asks for it as for the document given at start, and opens it as it would.
inline constexpr std::string_view kDocumentHandedOverEvent = "document-handed-over";

// A page that has not answered by then is taken to agree: a page that hangs
// must never keep its window open.
inline constexpr std::chrono::milliseconds kCloseAnswerWait{1000};

// The script that a platform runs in the page to hand it `event`; it
// evaluates to the page's answer (null when nobody listens).
std::string page_event_script(std::string_view event);

// Whether the page's answer to the close request, as the script evaluated
// it, keeps the window open. No answer (the script failed) lets it close.
bool keeps_window_open(const Json& answer);

// An event name that a page item may carry: lower-case letters, digits and
// hyphens, as in "file-open".
bool valid_event_name(std::string_view event);

}  // namespace shell::detail
