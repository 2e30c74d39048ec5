#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>

namespace packer {

// Writes `text` to `path` through a temporary file renamed into place, so
// that an interrupted build never leaves half a generated file.
std::expected<void, std::string> write_output(const std::string& path, const std::string& text);

// A C++ name such as "host::kPage", split into its namespace ("host", or empty)
// and its own name ("kPage").
struct QualifiedName {
  std::string name_space;
  std::string name;
};
QualifiedName split_symbol(const std::string& symbol);

// The bytes as hexadecimal literals for an array initialiser, sixteen a line.
std::string byte_rows(std::span<const std::uint8_t> bytes);

}  // namespace packer
