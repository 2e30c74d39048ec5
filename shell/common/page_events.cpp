#include "common/page_events.hpp"

#include <algorithm>

namespace shell::detail {

std::string page_event_script(std::string_view event) {
  // The page's own scripts may have replaced __HOST__; anything but the
  // window section's deliver() is no listener.
  return "(function () { const host = window.__HOST__;"
         " const section = host && host.window;"
         " return section && typeof section.deliver === 'function' ? section.deliver(" +
         Json(std::string(event)).dump() + ") : null; })()";
}

bool keeps_window_open(const Json& answer) { return answer.is_boolean() && !answer.get<bool>(); }

bool valid_event_name(std::string_view event) {
  return !event.empty() && std::ranges::all_of(event, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
}

}  // namespace shell::detail
