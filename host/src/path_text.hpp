#pragma once

#include <filesystem>
#include <string>

#include "utf8.hpp"

namespace host {

// The path's bytes as UTF-8 text, each invalid byte sequence (each maximal
// part of an ill-formed sequence) replaced by U+FFFD.
inline std::string path_text(const std::filesystem::path& path) { return utf8_text(path.native()); }

}  // namespace host
