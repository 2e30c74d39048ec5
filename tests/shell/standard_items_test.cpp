/*
 * Checks the titles of GTK's standard menu items when GLib knows no application name to put in
 * them.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gtk/standard_items.hpp"

namespace {

using shell::menu::Standard;

TEST(StandardItems, TitlesEndInTheBlankWhenTheApplicationHasNoName) {
  // g_get_application_name() falls back on the program name, so that must be cleared before it can
  // return null.
  g_set_prgname(nullptr);
  ASSERT_EQ(g_get_application_name(), nullptr);
  std::vector<std::string> titles;
  for (const auto kind : {Standard::about, Standard::hide, Standard::quit}) {
    titles.push_back(shell::gtk::item_title(*shell::gtk::standard_item(kind)));
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"About ", "Hide ", "Quit "}));
}

}  // namespace
