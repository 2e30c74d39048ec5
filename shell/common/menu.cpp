#include "shell/menu.hpp"

#include <string>
#include <utility>

namespace shell::menu {

SubmenuBuilder::SubmenuBuilder(std::string title) : submenu_{std::move(title), {}} {}

SubmenuBuilder& SubmenuBuilder::add(Standard kind) {
  if (kind == Standard::about) {
    // Only add_about() can make an About item: the panel has nothing to show
    // without its record.
    if (!first_error_) {
      first_error_ = Error{"menu \"" + submenu_.title + "\", entry " +
                           std::to_string(submenu_.entries.size() + 1) +
                           ": an About item needs an About record"};
    }
    return *this;
  }
  submenu_.entries.emplace_back(Item{kind, std::nullopt});
  return *this;
}

SubmenuBuilder& SubmenuBuilder::add_about(AboutRecord record) {
  submenu_.entries.emplace_back(Item{Standard::about, std::move(record)});
  return *this;
}

SubmenuBuilder& SubmenuBuilder::separator() {
  submenu_.entries.emplace_back(Separator{});
  return *this;
}

Result<Submenu> SubmenuBuilder::finish() && {
  if (submenu_.title.empty()) return std::unexpected(Error{"a submenu needs a title"});
  if (first_error_) return std::unexpected(*std::move(first_error_));
  return std::move(submenu_);
}

Result<Menu> make_menu(std::vector<Submenu> submenus) { return Menu{std::move(submenus)}; }

}  // namespace shell::menu
