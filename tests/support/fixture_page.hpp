#pragma once

#include "shell/assets.hpp"

// The small page in tests/shell/fixtures/page, packed at build time.
namespace shell_test {
extern const shell::AssetSet kFixturePage;
}
