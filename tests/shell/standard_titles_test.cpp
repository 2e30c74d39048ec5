/*
 * Compares the titles that standard_title makes with fixed strings, once with an application name
 * and once with an empty one.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/standard_titles.hpp"

namespace {

using shell::detail::standard_title;
using shell::menu::Standard;

TEST(StandardTitles, NameTheApplicationWhereTheItemActsOnItAll) {
  using enum Standard;
  // Only about, hide and quit carry the name; the rest ignore it. The name's underscore must come
  // through unchanged, although GTK can read one in a label as a mnemonic mark.
  const std::pair<Standard, const char*> cases[] = {
      {about, "About Menu_Bar Fixture"},
      {services, "Services"},
      {hide, "Hide Menu_Bar Fixture"},
      {hide_others, "Hide Others"},
      {show_all, "Show All"},
      {quit, "Quit Menu_Bar Fixture"},
      {undo, "Undo"},
      {redo, "Redo"},
      {cut, "Cut"},
      {copy, "Copy"},
      {paste, "Paste"},
      {select_all, "Select All"},
      {minimize, "Minimize"},
      {close_window, "Close Window"},
  };
  for (const auto& [kind, title] : cases) {
    EXPECT_EQ(standard_title(kind, "Menu_Bar Fixture"), title) << title;
  }
}

TEST(StandardTitles, EndInTheBlankWhenTheApplicationHasNoName) {
  std::vector<std::string> titles;
  for (const auto kind : {Standard::about, Standard::hide, Standard::quit}) {
    titles.push_back(standard_title(kind, ""));
  }
  // The blank before the absent name is kept, not trimmed.
  EXPECT_EQ(titles, (std::vector<std::string>{"About ", "Hide ", "Quit "}));
}

}  // namespace
