/*
 * Builds the application menu from four submenus, each made by its own function that chains items
 * onto a local builder and then finishes it. Standard items are named by a value alone, while page
 * items also carry a label and the name of the event that the page hears.
 */
#include "menu_hook.hpp"

#include <string>
#include <utility>

#include "product.hpp"

namespace host {
namespace {

using shell::menu::Standard;
using shell::menu::SubmenuBuilder;

constexpr const char* kCopyright = "Copyright © 2026 Tunnelix Inc.";
constexpr const char* kFeedbackAddress = "wizard-feedback@tunnelix.net";

// The name comes from the same constant that titles the application submenu, so the two agree. The
// feedback address travels in the credits text, after a label.
shell::menu::AboutRecord about_record() {
  shell::menu::AboutRecord record;
  record.name = std::string(product::kName);
  record.version = std::string(product::kVersion);
  record.copyright = kCopyright;
  record.credits = std::string("Feedback: ") + kFeedbackAddress;
  return record;
}

shell::menu::Submenu application_submenu() {
  SubmenuBuilder builder{std::string(product::kName)};
  builder.add_about(about_record())
      .separator()
      .add(Standard::services)
      .separator()
      .add(Standard::hide)
      .add(Standard::hide_others)
      .add(Standard::show_all)
      .separator()
      .add(Standard::quit);
  return std::move(builder).finish();
}

// Its items act in the page, which hears them as these page events.
shell::menu::Submenu file_submenu() {
  SubmenuBuilder builder("File");
  // The second argument is the event name, so renaming one here needs the same change in the page;
  // the label can change freely.
  builder.add_page_item("Open\u2026", "file-open", "o")
      .add_page_item("Save\u2026", "file-save", "s")
      .separator()
      .add_page_item("Start Over", "start-over", "n");
  return std::move(builder).finish();
}

shell::menu::Submenu edit_submenu() {
  SubmenuBuilder builder("Edit");
  builder.add(Standard::undo)
      .add(Standard::redo)
      .separator()
      .add(Standard::cut)
      .add(Standard::copy)
      .add(Standard::paste)
      .add(Standard::select_all);
  return std::move(builder).finish();
}

shell::menu::Submenu window_submenu() {
  SubmenuBuilder builder("Window");
  builder.add(Standard::minimize).add(Standard::close_window);
  return std::move(builder).finish();
}

}  // namespace

// No path here gives an error; the submenus are listed in the order the menu holds them.
shell::Result<shell::menu::Menu> menu_hook(const shell::AppHandle&) {
  return shell::menu::Menu{
      {application_submenu(), file_submenu(), edit_submenu(), window_submenu()}};
}

}  // namespace host
