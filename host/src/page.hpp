#pragma once

#include "shell/assets.hpp"

namespace host {

// Every file of ui/, packed at build time.
extern const shell::AssetSet kPage;

}  // namespace host
