#pragma once

#include <filesystem>
#include <string>

namespace host {

// The path's bytes as UTF-8 text, each invalid byte sequence (each maximal
// part of an ill-formed sequence) replaced by U+FFFD.
std::string path_text(const std::filesystem::path& path);

}  // namespace host
