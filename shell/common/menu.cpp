#include "shell/menu.hpp"

#include <string>
#include <utility>

#include "common/image_check.hpp"
#include "common/menu_check.hpp"

namespace shell::menu {

SubmenuBuilder::SubmenuBuilder(std::string title) : submenu_{std::move(title), {}} {}

SubmenuBuilder& SubmenuBuilder::add(Standard kind) {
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

Submenu SubmenuBuilder::finish() && { return std::move(submenu_); }

}  // namespace shell::menu

namespace shell::detail {
namespace {

Error entry_error(const menu::Submenu& submenu, std::size_t index, std::string_view problem) {
  std::string message = "menu \"";
  message.append(submenu.title).append("\", entry ").append(std::to_string(index + 1));
  message.append(": ").append(problem);
  return Error{std::move(message)};
}

}  // namespace

Result<void> check_menu(const menu::Menu& menu) {
  bool has_about = false;
  for (const auto& submenu : menu.submenus) {
    if (submenu.title.empty()) return std::unexpected(Error{"a submenu needs a title"});
    for (std::size_t index = 0; index < submenu.entries.size(); ++index) {
      const auto* item = std::get_if<menu::Item>(&submenu.entries[index]);
      if (!item || item->kind != menu::Standard::about) continue;
      // The About panel has nothing to show without its record, and the
      // application has one About panel.
      if (!item->about) {
        return std::unexpected(entry_error(submenu, index, "an About item needs an About record"));
      }
      if (has_about)
        return std::unexpected(entry_error(submenu, index, "more than one About item"));
      if (auto checked = check_image(item->about->icon, "the About icon"); !checked)
        return std::unexpected(entry_error(submenu, index, checked.error().message));
      has_about = true;
    }
  }
  return {};
}

}  // namespace shell::detail
