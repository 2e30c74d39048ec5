/*
 * Builds submenus with SubmenuBuilder, joins them with make_menu and reads the result back. The
 * add calls chain and report nothing themselves; a faulty entry or title shows up as the error of
 * finish(), which is called on a moved builder and ends its use.
 */
#include <gtest/gtest.h>

#include "shell/menu.hpp"

namespace {

using namespace shell::menu;

TEST(Menu, SubmenusKeepTheirEntriesInOrder) {
  SubmenuBuilder edit_builder("Edit");
  edit_builder.add(Standard::undo).separator().add(Standard::copy);
  auto edit = std::move(edit_builder).finish();
  ASSERT_TRUE(edit) << edit.error().message;
  // The separator takes a place of its own, so two items and one separator make three entries.
  ASSERT_EQ(edit->entries.size(), 3u);
  EXPECT_EQ(std::get<Item>(edit->entries[0]).kind, Standard::undo);
  EXPECT_TRUE(std::holds_alternative<Separator>(edit->entries[1]));
  EXPECT_EQ(std::get<Item>(edit->entries[2]).kind, Standard::copy);

  SubmenuBuilder app_builder("App");
  app_builder.add_about({.name = "Name"});
  auto app = std::move(app_builder).finish();
  ASSERT_TRUE(app);
  EXPECT_EQ(std::get<Item>(app->entries[0]).about->name, "Name");

  // Moves both submenus out of their results, so app and edit are inspected before this and not
  // after.
  auto menu = make_menu({*std::move(app), *std::move(edit)});
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->submenus.size(), 2u);
  EXPECT_EQ(menu->submenus[0].title, "App");
  EXPECT_EQ(menu->submenus[1].title, "Edit");
  // A menu without submenus is valid, not an error.
  EXPECT_TRUE(make_menu({})->submenus.empty());
}

TEST(Menu, TheFirstFaultyEntryFailsTheSubmenu) {
  SubmenuBuilder app("App");
  // The valid item after the About item does not clear the failure.
  app.add(Standard::hide).add(Standard::about).add(Standard::quit);
  auto about_without_record = std::move(app).finish();
  ASSERT_FALSE(about_without_record);
  EXPECT_EQ(about_without_record.error().message, "The About item needs its About record");

  SubmenuBuilder untitled_builder("");
  untitled_builder.add(Standard::cut);
  auto untitled = std::move(untitled_builder).finish();
  ASSERT_FALSE(untitled);
  EXPECT_EQ(untitled.error().message, "A submenu needs a title");
}

}  // namespace
