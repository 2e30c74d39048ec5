/*
 * Builds the menu by calling host::menu_hook directly, with an application handle made from a null
 * pointer, so no window or event loop is needed. The tree of submenus is flattened into plain
 * strings, which lets the whole menu bar be compared with one literal. The about records are left
 * out of that flattening, so separate tests walk the menu itself to check them.
 */
#include "menu_hook.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

using shell::menu::Standard;

// One submenu as its title and entries, "-" standing for a separator and
// "<title> -> <event> (<key>)" for a page item.
struct Outline {
  std::string title;
  std::vector<std::string> entries;
  bool operator==(const Outline&) const = default;
};

// In the order of the enumeration.
constexpr const char* kKindNames[] = {
    "about", "services", "hide", "hide_others", "show_all",   "quit",     "undo",
    "redo",  "cut",      "copy", "paste",       "select_all", "minimize", "close_window",
};

// The value of the enumeration indexes kKindNames with no range check, so a kind added to or moved
// within Standard needs the same change in the table.
std::string kind_name(Standard kind) { return kKindNames[static_cast<int>(kind)]; }

// GoogleTest finds this by argument-dependent lookup and prints a failed comparison as text
// instead of raw bytes.
void PrintTo(const Outline& outline, std::ostream* os) {
  *os << '"' << outline.title << "\": ";
  for (const auto& entry : outline.entries) *os << entry << ' ';
}

std::vector<Outline> outline(const shell::menu::Menu& menu) {
  std::vector<Outline> outlines;
  for (const auto& submenu : menu.submenus) {
    Outline& out = outlines.emplace_back(Outline{submenu.title, {}});
    for (const auto& entry : submenu.entries) {
      if (const auto* page_item = std::get_if<shell::menu::PageItem>(&entry)) {
        out.entries.push_back(page_item->title + " -> " + page_item->event + " (" + page_item->key +
                              ")");
        continue;
      }
      // An entry that is neither a page item nor a standard item counts as a separator and becomes
      // "-".
      const auto* item = std::get_if<shell::menu::Item>(&entry);
      out.entries.push_back(item ? kind_name(item->kind) : "-");
    }
  }
  return outlines;
}

shell::menu::Menu hook_menu() {
  auto menu = host::menu_hook(shell::AppHandle(nullptr));
  EXPECT_TRUE(menu.has_value()) << menu.error().message;
  // A failed hook gives an empty menu, so callers must check for emptiness before they index into
  // it.
  return menu.value_or(shell::menu::Menu{});
}

TEST(MenuHook, BuildsTheFourSubmenusInOrderWithFileActingInThePage) {
  const std::vector<Outline> expected = {
      {"Tunnelix Global Config Wizard",
       {"about", "-", "services", "-", "hide", "hide_others", "show_all", "-", "quit"}},
      {"File",
       {"Open\u2026 -> file-open (o)", "Save\u2026 -> file-save (s)", "-",
        "Start Over -> start-over (n)"}},
      {"Edit", {"undo", "redo", "-", "cut", "copy", "paste", "select_all"}},
      {"Window", {"minimize", "close_window"}},
  };
  EXPECT_EQ(outline(hook_menu()), expected);
}

TEST(MenuHook, OnlyAboutCarriesARecord) {
  for (const auto& submenu : hook_menu().submenus) {
    for (const auto& entry : submenu.entries) {
      const auto* item = std::get_if<shell::menu::Item>(&entry);
      if (!item) continue;
      // The equality works both ways: an about item without a record fails, and so does another
      // kind that has one.
      EXPECT_EQ(item->about.has_value(), item->kind == Standard::about)
          << submenu.title << ": " << kind_name(item->kind);
    }
  }
}

TEST(MenuHook, AboutRecordHoldsNameVersionCopyrightAndFeedbackCreditAndNoIcon) {
  auto menu = hook_menu();
  ASSERT_FALSE(menu.submenus.empty());
  ASSERT_FALSE(menu.submenus[0].entries.empty());
  // The reference points into the local menu, which has to outlive it.
  const auto& about = std::get<shell::menu::Item>(menu.submenus[0].entries[0]).about;
  ASSERT_TRUE(about.has_value());

  EXPECT_EQ(about->name, "Tunnelix Global Config Wizard");
  EXPECT_EQ(about->version, "0.1.0");

  ASSERT_TRUE(about->copyright.has_value());
  EXPECT_FALSE(about->copyright->empty());
  EXPECT_EQ(about->copyright->find('\n'), std::string::npos) << "one line";

  ASSERT_TRUE(about->credits.has_value());
  const std::string prefix = "Feedback: ";
  ASSERT_TRUE(about->credits->starts_with(prefix)) << *about->credits;
  const std::string address = about->credits->substr(prefix.size());
  EXPECT_NE(address.find('@'), std::string::npos) << address;
  EXPECT_EQ(address.find_first_of(" \n"), std::string::npos) << address;

  EXPECT_TRUE(about->icon.empty());
}

}  // namespace
