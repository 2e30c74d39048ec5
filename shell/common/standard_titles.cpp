/*
 * Gives the English title for a kind of standard menu item, adding the application's name to those
 * for about, hide and quit.
 */
#include "common/standard_titles.hpp"

namespace shell::detail {

std::string standard_title(menu::Standard kind, std::string_view application_name) {
  using enum menu::Standard;
  // The titles passed in end with their own space, so an empty name leaves "Quit " as it is.
  const auto with_name = [&](std::string_view title) {
    return std::string(title) + std::string(application_name);
  };
  switch (kind) {
    case about:
      return with_name("About ");
    case services:
      return "Services";
    case hide:
      return with_name("Hide ");
    case hide_others:
      return "Hide Others";
    case show_all:
      return "Show All";
    case quit:
      return with_name("Quit ");
    case undo:
      return "Undo";
    case redo:
      return "Redo";
    case cut:
      return "Cut";
    case copy:
      return "Copy";
    case paste:
      return "Paste";
    case select_all:
      return "Select All";
    case minimize:
      return "Minimize";
    case close_window:
      return "Close Window";
  }
  // A value that matches no case gets an empty title.
  return {};
}

}  // namespace shell::detail
