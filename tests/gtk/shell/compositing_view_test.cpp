#include <gtest/gtest.h>

#include "fake_devices.hpp"
#include "fixture_page.hpp"
#include "fixture_settings.hpp"
#include "gtk/compositing.hpp"
#include "gtk/gobject_ptr.hpp"
#include "gtk_harness.hpp"

namespace {

using shell::gtk::GObjectPtr;
using test::CompositingVariable;
using test::DeviceFolder;

// WebKit's settings, which need a display: the policy sticks, and without a
// choice to make WebKit's default stays.
TEST(Compositing, TheSettingsGetThePolicy) {
  const CompositingVariable unset(std::nullopt);
  const GObjectPtr<WebKitSettings> defaults(webkit_settings_new());
  const auto by_default = webkit_settings_get_hardware_acceleration_policy(defaults.get());
  if (by_default == WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER) {
    // WebKit reads the variable once a process: an earlier test set it.
    GTEST_SKIP() << "WebKit in this process was told to go without compositing";
  }
  const auto chosen = [](bool node) {
    const DeviceFolder folder;
    if (node) folder.add_node("renderD128");
    const GObjectPtr<WebKitSettings> settings(webkit_settings_new());
    shell::gtk::choose_compositing(settings.get(), folder.path());
    return webkit_settings_get_hardware_acceleration_policy(settings.get());
  };
  EXPECT_EQ(chosen(false), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  EXPECT_EQ(chosen(true), by_default);
  const CompositingVariable compositing("0");
  EXPECT_EQ(chosen(false), by_default);
}

// The application's own window on this machine, the user's choice aside.
TEST(Compositing, TheWindowFollowsTheMachine) {
  const CompositingVariable unset(std::nullopt);
  const bool without = !shell::gtk::has_usable_render_node();
  auto harness =
      test::GtkHarness::start(shell::AppBuilder(), test::kFixtureWithoutGrants, test::kFixturePage);
  ASSERT_TRUE(harness) << harness.error().message;
  auto* settings = webkit_web_view_get_settings((*harness)->web_view("main"));
  EXPECT_EQ(webkit_settings_get_hardware_acceleration_policy(settings) ==
                WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER,
            without);
  EXPECT_EQ(CompositingVariable::current(),
            without ? std::optional<std::string>("1") : std::nullopt);
}

}  // namespace
