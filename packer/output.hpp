#pragma once

#include <expected>
#include <string>

namespace packer {

// Writes `text` to `path` through a temporary file renamed into place, so
// that an interrupted build never leaves half a generated file.
std::expected<void, std::string> write_output(const std::string& path, const std::string& text);

}  // namespace packer
