#pragma once

#include "shell/assets.hpp"

namespace test {

// The small page in tests/support/fixture_page, packed at build time; its
// folder is GCW_FIXTURE_PAGE.
extern const shell::AssetSet kFixturePage;

}  // namespace test
