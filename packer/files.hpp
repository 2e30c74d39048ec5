#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace packer {

// The whole content of the regular file at `path`, or "cannot read PATH".
std::expected<std::vector<std::uint8_t>, std::string> read_bytes(const std::filesystem::path& path);

}  // namespace packer
