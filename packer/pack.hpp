#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace packer {

struct PackedFile {
  std::string key;  // "/" + path relative to the packed directory
  std::vector<std::uint8_t> compressed;
  std::size_t size = 0;
};

// Every regular file under `directory`, compressed, ordered by key.
std::expected<std::vector<PackedFile>, std::string> pack_directory(
    const std::filesystem::path& directory);

// C++ source that defines `const shell::AssetSet <symbol>` over `files`;
// `symbol` is a qualified name such as "host::kPage".
std::string generate_source(const std::vector<PackedFile>& files, const std::string& symbol);

}  // namespace packer
