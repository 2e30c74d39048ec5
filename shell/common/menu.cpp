#include "shell/menu.hpp"

namespace shell::menu {

SubmenuBuilder::SubmenuBuilder(std::string title) : submenu_{std::move(title), {}} {}

SubmenuBuilder& SubmenuBuilder::add(Standard kind) {
  if (kind == Standard::about) {
    if (!first_error_) first_error_ = Error{"The About item needs its About record"};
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
  if (first_error_) return std::unexpected(*first_error_);
  if (submenu_.title.empty()) return std::unexpected(Error{"A submenu needs a title"});
  return std::move(submenu_);
}

Result<Menu> make_menu(std::vector<Submenu> submenus) { return Menu{std::move(submenus)}; }

}  // namespace shell::menu
