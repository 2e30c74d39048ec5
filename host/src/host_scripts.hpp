#pragma once

#include <string_view>

#include "shell/assets.hpp"

namespace host {

// Every file of host/scripts/, packed at build time: the command line's
// driver, which runs over the page's core files.
extern const shell::AssetSet kHostScripts;

inline constexpr std::string_view kDriverKey = "/command-line.js";

}  // namespace host
