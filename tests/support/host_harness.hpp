#pragma once

// The host as it ships (its facilities, commands and menu hook) started in a
// test harness.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "app_settings.hpp"
#include "fixture_page.hpp"
#include "menu_hook.hpp"
#include "shell/app.hpp"
#include "shell/assets.hpp"
#include "shell/settings.hpp"
#include "startup.hpp"

namespace test {

// What a test changes of the host it starts. The settings and the page must
// outlive the host, which keeps them.
struct HostStart {
  shell::MenuHook menu_hook = host::menu_hook;
  const shell::Settings* settings = &host::kSettings;
  const shell::AssetSet* page = &kFixturePage;
};

// The host started in `Harness` (FakeHarness, Harness, ...); null, with the
// test failed for the reason, when it does not start.
template <class Harness>
std::unique_ptr<Harness> start_host(HostStart start = {}) {
  auto harness = Harness::start(host::make_app_builder(std::move(start.menu_hook)), *start.settings,
                                *start.page);
  EXPECT_TRUE(harness) << harness.error().message;
  return harness ? std::move(*harness) : nullptr;
}

}  // namespace test
