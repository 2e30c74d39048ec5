/*
 * Checks which menus check_menu accepts and the exact words in which it refuses the others. Each
 * test builds a menu from submenus and entries, passes it through one helper that folds success
 * and failure into a string, and compares that string with a literal. Entry numbers in the
 * messages start at one within their submenu and count separators, while a second About item or a
 * reused key is found across submenus too. A change to the wording of the check therefore needs
 * the same change here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/menu_check.hpp"
#include "shell/menu.hpp"

namespace {

using shell::menu::AboutRecord;
using shell::menu::Item;
using shell::menu::PageItem;
using shell::menu::Separator;
using shell::menu::Standard;
using shell::menu::Submenu;
using shell::menu::SubmenuBuilder;

// Gives the word "accepted" or the error's message unchanged, so one table can hold menus that
// pass and menus that fail.
std::string problem(const shell::menu::Menu& menu) {
  const auto checked = shell::detail::check_menu(menu);
  return checked ? "accepted" : checked.error().message;
}

TEST(MenuCheck, ReportsTheFirstEntryThatFailed) {
  SubmenuBuilder builder("Edit");
  // Entries 2 and 4 are both About items without a record; the expected message names entry 2, so
  // the check has to stop at the first fault and not report the last.
  builder.add(Standard::copy).add(Standard::about).add(Standard::paste).add(Standard::about);
  EXPECT_EQ(problem({{std::move(builder).finish()}}),
            "menu \"Edit\", entry 2: an About item needs an About record");
}

TEST(MenuCheck, RefusesWhatNoPlatformCanShow) {
  const Submenu edit{"Edit", {Item{Standard::copy}}};
  const Submenu quit{"App", {Item{Standard::quit}}};
  const AboutRecord record;
  // Eight bytes fill an icon of 2 x 1 at four bytes a pixel. The same bytes declared as 2 x 2
  // would have to be sixteen, which is why with_short_icon is refused.
  const std::uint8_t pixels[8] = {};
  const AboutRecord with_icon{.icon = {pixels, 2, 1}};
  const AboutRecord with_short_icon{.icon = {pixels, 2, 2}};
  struct Case {
    const char* what;
    shell::menu::Menu menu;
    const char* problem;
  };
  // An untitled submenu is refused without the "menu ..., entry ..." prefix, as there is no title
  // to name it by, and this holds even when it has no entries. For two About items the message
  // points at the second one, wherever the first stands. A leading Separator moves the About item
  // behind it to entry 2.
  const Case cases[] = {
      {"one About item", {{edit, quit, {"Help", {Item{Standard::about, record}}}}}, "accepted"},
      {"About without a record",
       {{edit, quit, {"Help", {Item{Standard::about}}}}},
       "menu \"Help\", entry 1: an About item needs an About record"},
      {"untitled submenu", {{edit, quit, {"", {}}}}, "a submenu needs a title"},
      {"untitled submenu from the builder",
       {{std::move(SubmenuBuilder("").add(Standard::copy)).finish()}},
       "a submenu needs a title"},
      {"two About items",
       {{edit, quit, {"Help", {Item{Standard::about, record}, Item{Standard::about, record}}}}},
       "menu \"Help\", entry 2: more than one About item"},
      {"About items in two submenus",
       {{{"App", {Item{Standard::about, record}}},
         {"Help", {Separator{}, Item{Standard::about, record}}}}},
       "menu \"Help\", entry 2: more than one About item"},
      {"About with an icon", {{{"Help", {Item{Standard::about, with_icon}}}}}, "accepted"},
      {"About with an icon short of pixels",
       {{{"Help", {Separator{}, Item{Standard::about, with_short_icon}}}}},
       "menu \"Help\", entry 2: the About icon's pixels do not fill 2 x 2"},
  };
  // The third member is bound as expected because the name problem would hide the function called
  // in the loop. Streaming what into the failure names the row.
  for (const auto& [what, menu, expected] : cases) {
    EXPECT_EQ(problem(menu), expected) << what;
  }
}

TEST(MenuCheck, PageItemsNeedATitleAnEventAndKeysOfTheirOwn) {
  // Title, event and key, in that order. The rows for duplicates put this item first, so the clash
  // is reported at entry 2.
  const PageItem open{"Open\u2026", "file-open", "o"};
  struct Case {
    const char* what;
    std::vector<PageItem> items;
    const char* problem;
  };
  // The key may be left out, as "Reset" shows, but title and event may not. An empty event falls
  // under the same rule as one with wrong characters, and the refused text is quoted back as it
  // was given.
  const Case cases[] = {
      {"items with keys and one without",
       {open, {"Save", "file-save", "s"}, {"Reset", "reset"}},
       "accepted"},
      {"a digit as key", {{"First", "step-1", "1"}}, "accepted"},
      {"no title", {{"", "file-open", "o"}}, "menu \"File\", entry 1: a page item needs a title"},
      {"no event",
       {{"Open", "", "o"}},
       "menu \"File\", entry 1: the page item's event \"\" is not lower-case letters, digits and "
       "hyphens"},
      {"an event in capitals",
       {{"Open", "FileOpen", "o"}},
       "menu \"File\", entry 1: the page item's event \"FileOpen\" is not lower-case letters, "
       "digits and hyphens"},
      {"an event that would be script",
       {{"Open", "x');alert('", "o"}},
       "menu \"File\", entry 1: the page item's event \"x');alert('\" is not lower-case letters, "
       "digits and hyphens"},
      {"a key of two letters",
       {{"Open", "file-open", "ctrl+o"}},
       "menu \"File\", entry 1: the page item's key \"ctrl+o\" is not one lower-case letter or "
       "digit"},
      {"a capital key",
       {{"Open", "file-open", "O"}},
       "menu \"File\", entry 1: the page item's key \"O\" is not one lower-case letter or digit"},
      {"an event twice",
       {open, {"Open again", "file-open", "p"}},
       "menu \"File\", entry 2: a second page item for the event \"file-open\""},
      {"a key twice",
       {open, {"Other", "other", "o"}},
       "menu \"File\", entry 2: a second page item on the key \"o\""},
  };
  for (const auto& [what, items, expected] : cases) {
    Submenu file{"File", {}};
    // Items go in one by one in row order, so the nth item of a row is entry n in the expected
    // message.
    for (const auto& item : items) file.entries.emplace_back(item);
    EXPECT_EQ(problem({{file}}), expected) << what;
  }
  // An event or a key taken in another submenu counts as well.
  EXPECT_EQ(problem({{{"File", {open}}, {"Other", {PageItem{"Again", "again", "o"}}}}}),
            "menu \"Other\", entry 1: a second page item on the key \"o\"");
}

}  // namespace
