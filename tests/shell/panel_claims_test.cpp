#include "common/panel_claims.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using shell::detail::PanelClaims;

TEST(PanelClaims, AWindowHoldsOnePanelUntilItsClaimGoes) {
  const auto claims = std::make_shared<PanelClaims>();
  auto first = claims->claim("main");
  ASSERT_TRUE(first);
  EXPECT_FALSE(claims->claim("main"));
  // No window named: the one that panels go to by default.
  EXPECT_FALSE(claims->claim(std::nullopt));
  // Another window has a panel of its own.
  auto other = claims->claim("settings");
  EXPECT_TRUE(other);
  EXPECT_FALSE(claims->claim("settings"));

  auto moved = std::move(*first);
  first.reset();
  EXPECT_FALSE(claims->claim("main")) << "a moved claim still holds the window";
  { const auto dropped = std::move(moved); }
  EXPECT_TRUE(claims->claim("main"));
}

TEST(PanelClaims, TheRefusalIsTheUsersText) {
  EXPECT_EQ(shell::detail::another_panel_open().message, "Another dialog is already open.");
}

}  // namespace
