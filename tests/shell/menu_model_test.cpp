#include "shell/menu.hpp"

#include <gtest/gtest.h>

namespace {

using shell::menu::Standard;
using shell::menu::SubmenuBuilder;

TEST(SubmenuBuilder, ReportsTheFirstEntryThatFailed) {
  SubmenuBuilder builder("Edit");
  builder.add(Standard::copy).add(Standard::about).add(Standard::paste).add(Standard::about);
  auto submenu = std::move(builder).finish();

  ASSERT_FALSE(submenu.has_value());
  EXPECT_EQ(submenu.error().message, "menu \"Edit\", entry 2: an About item needs an About record");
}

TEST(SubmenuBuilder, RejectsAnEmptyTitle) {
  SubmenuBuilder builder("");
  builder.add(Standard::copy);
  auto submenu = std::move(builder).finish();

  ASSERT_FALSE(submenu.has_value());
  EXPECT_EQ(submenu.error().message, "a submenu needs a title");
}

}  // namespace
