/*
 * Scans the held windows in the order they were added, skipping closed ones.
 */
#include "gtk/window_list.hpp"

namespace shell::gtk {

AppWindow* WindowList::find(std::string_view label) const {
  for (const auto& window : windows_) {
    // A closed match does not end the search; a later open namesake is still found.
    if (window->label() == label && window->is_open()) return window.get();
  }
  return nullptr;
}

std::vector<std::string_view> WindowList::open_windows() const {
  std::vector<std::string_view> labels;
  for (const auto& window : windows_) {
    if (window->is_open()) labels.push_back(window->label());
  }
  return labels;
}

}  // namespace shell::gtk
