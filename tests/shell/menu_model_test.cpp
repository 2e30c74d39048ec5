#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/menu_check.hpp"
#include "shell/menu.hpp"

namespace {

using shell::menu::AboutRecord;
using shell::menu::Item;
using shell::menu::Separator;
using shell::menu::Standard;
using shell::menu::Submenu;
using shell::menu::SubmenuBuilder;

std::string problem(const shell::menu::Menu& menu) {
  const auto checked = shell::detail::check_menu(menu);
  return checked ? "accepted" : checked.error().message;
}

TEST(MenuCheck, ReportsTheFirstEntryThatFailed) {
  SubmenuBuilder builder("Edit");
  builder.add(Standard::copy).add(Standard::about).add(Standard::paste).add(Standard::about);
  EXPECT_EQ(problem({{std::move(builder).finish()}}),
            "menu \"Edit\", entry 2: an About item needs an About record");
}

TEST(MenuCheck, RefusesWhatNoPlatformCanShow) {
  const Submenu edit{"Edit", {Item{Standard::copy}}};
  const Submenu quit{"App", {Item{Standard::quit}}};
  const AboutRecord record;
  const std::uint8_t pixels[8] = {};
  const AboutRecord with_icon{.icon = {pixels, 2, 1}};
  const AboutRecord with_short_icon{.icon = {pixels, 2, 2}};
  struct Case {
    const char* what;
    shell::menu::Menu menu;
    const char* problem;
  };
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
  for (const auto& [what, menu, expected] : cases) {
    EXPECT_EQ(problem(menu), expected) << what;
  }
}

}  // namespace
