#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "shell/image.hpp"

// The application menu as data. The platform's menu facility gives each
// standard item its title, key equivalent and action; callers pass no titles
// for standard items.
namespace shell::menu {

enum class Standard {
  about,
  services,
  hide,
  hide_others,
  show_all,
  quit,
  undo,
  redo,
  cut,
  copy,
  paste,
  select_all,
  minimize,
  close_window,
};

// What the About item shows, as every platform's About panel has room for;
// the panel shows the set fields. The icon's pixels must outlive the
// application.
struct AboutRecord {
  std::optional<std::string> name{};
  std::optional<std::string> version{};
  std::optional<std::string> copyright{};
  std::optional<std::string> credits{};  // one line or a few, shown at once
  Image icon{};                          // empty: none
};

struct Item {
  Standard kind;
  std::optional<AboutRecord> about{};  // set for Standard::about only
};

struct Separator {};

// An item of the application's own that acts in the page: choosing it hands
// `event` to the page of the active window as a page event (the page hears
// it through __HOST__.window.on). `key` is a lower-case letter or digit
// pressed with the platform's command modifier (Ctrl, Command); empty for
// none.
struct PageItem {
  std::string title;
  std::string event;
  std::string key{};
};

using Entry = std::variant<Item, Separator, PageItem>;

struct Submenu {
  std::string title;
  std::vector<Entry> entries;
};

struct Menu {
  std::vector<Submenu> submenus;
};

// Collects one submenu's entries in order. The shell checks the menu that the
// menu hook returns: every submenu has a title, the one About item has its
// record, and each page item has a title, an event of its own and a key that
// no other page item takes.
class SubmenuBuilder {
 public:
  explicit SubmenuBuilder(std::string title);

  SubmenuBuilder& add(Standard kind);
  SubmenuBuilder& add_about(AboutRecord record);
  SubmenuBuilder& add_page_item(std::string title, std::string event, std::string key = {});
  SubmenuBuilder& separator();

  Submenu finish() &&;

 private:
  Submenu submenu_;
};

}  // namespace shell::menu
