/*
 * Builds submenus entry by entry and checks a whole menu before it is used. The builder only
 * appends and judges nothing, so mistakes come to light in check_menu(), which walks the submenus
 * in order and stops at the first problem. One PageItemsSeen serves the whole walk, so events and
 * keys must differ across the menu, not just within a submenu.
 */
#include "shell/menu.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/image_check.hpp"
#include "common/menu_check.hpp"
#include "common/page_events.hpp"

namespace shell::menu {

SubmenuBuilder::SubmenuBuilder(std::string title) : submenu_{std::move(title), {}} {}

// Standard::about added this way carries no record, which check_menu() refuses; add_about()
// supplies one.
SubmenuBuilder& SubmenuBuilder::add(Standard kind) {
  submenu_.entries.emplace_back(Item{kind, std::nullopt});
  return *this;
}

SubmenuBuilder& SubmenuBuilder::add_about(AboutRecord record) {
  submenu_.entries.emplace_back(Item{Standard::about, std::move(record)});
  return *this;
}

SubmenuBuilder& SubmenuBuilder::add_page_item(std::string title, std::string event,
                                              std::string key) {
  submenu_.entries.emplace_back(PageItem{std::move(title), std::move(event), std::move(key)});
  return *this;
}

SubmenuBuilder& SubmenuBuilder::separator() {
  submenu_.entries.emplace_back(Separator{});
  return *this;
}

// Moves the submenu out, so the builder is spent afterwards. The adding methods return an lvalue,
// so a chain of them needs std::move() around it before finish() can be called.
Submenu SubmenuBuilder::finish() && { return std::move(submenu_); }

}  // namespace shell::menu

namespace shell::detail {
namespace {

// `index` counts from zero and the message from one: index 0 reads as "entry 1". Separators count
// too.
Error entry_error(const menu::Submenu& submenu, std::size_t index, std::string_view problem) {
  std::string message = "menu \"";
  message.append(submenu.title).append("\", entry ").append(std::to_string(index + 1));
  message.append(": ").append(problem);
  return Error{std::move(message)};
}

bool valid_key(std::string_view key) {
  if (key.empty()) return true;
  return key.size() == 1 && ((key[0] >= 'a' && key[0] <= 'z') || (key[0] >= '0' && key[0] <= '9'));
}

// Page items seen so far, whose events and keys the later ones may not take.
struct PageItemsSeen {
  // Views into the strings of the menu being checked, which must stay alive and unchanged during
  // the walk.
  std::vector<std::string_view> events;
  std::vector<std::string_view> keys;

  // Returns what is wrong with the item, or nothing once it has passed every test. Only then are
  // its event and key recorded for the items after it.
  std::optional<std::string> problem(const menu::PageItem& item) {
    if (item.title.empty()) return "a page item needs a title";
    if (!valid_event_name(item.event)) {
      return "the page item's event \"" + item.event +
             "\" is not lower-case letters, digits and hyphens";
    }
    if (!valid_key(item.key)) {
      return "the page item's key \"" + item.key + "\" is not one lower-case letter or digit";
    }
    if (std::ranges::find(events, item.event) != events.end()) {
      return "a second page item for the event \"" + item.event + "\"";
    }
    // Items without a key are neither compared nor recorded, so several may go without one.
    if (!item.key.empty() && std::ranges::find(keys, item.key) != keys.end()) {
      return "a second page item on the key \"" + item.key + "\"";
    }
    events.push_back(item.event);
    if (!item.key.empty()) keys.push_back(item.key);
    return std::nullopt;
  }
};

}  // namespace

Result<void> check_menu(const menu::Menu& menu) {
  bool has_about = false;
  PageItemsSeen page_items;
  for (const auto& submenu : menu.submenus) {
    if (submenu.title.empty()) return std::unexpected(Error{"a submenu needs a title"});
    for (std::size_t index = 0; index < submenu.entries.size(); ++index) {
      if (const auto* page_item = std::get_if<menu::PageItem>(&submenu.entries[index])) {
        if (auto problem = page_items.problem(*page_item)) {
          return std::unexpected(entry_error(submenu, index, *problem));
        }
        continue;
      }
      const auto* item = std::get_if<menu::Item>(&submenu.entries[index]);
      // Separators give a null `item` here and pass, as do the standard items other than About.
      if (!item || item->kind != menu::Standard::about) continue;
      // The About panel has nothing to show without its record, and the
      // application has one About panel.
      if (!item->about) {
        return std::unexpected(entry_error(submenu, index, "an About item needs an About record"));
      }
      if (has_about)
        return std::unexpected(entry_error(submenu, index, "more than one About item"));
      // An About record with an empty icon passes, as check_image() lets it through.
      if (auto checked = check_image(item->about->icon, "the About icon"); !checked)
        return std::unexpected(entry_error(submenu, index, checked.error().message));
      has_about = true;
    }
  }
  return {};
}

}  // namespace shell::detail
