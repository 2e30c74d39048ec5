/*
 * Writes generated text to disk and formats the names and bytes that go into it.
 */
#include "output.hpp"

#include <cstdio>
#include <fstream>

namespace packer {

std::expected<void, std::string> write_output(const std::string& path, const std::string& text) {
  // Beside the target, so the rename stays within one directory.
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushed before the test, since a failed write may show only when the buffer is emptied; the
    // block's end then closes the file before the rename.
    if (!out.flush()) return std::unexpected("cannot write " + temporary);
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0)
    return std::unexpected("cannot write " + path);
  return {};
}

QualifiedName split_symbol(const std::string& symbol) {
  // The last "::" splits, so "a::b::kX" gives "a::b" and "kX".
  const auto split = symbol.rfind("::");
  if (split == std::string::npos) return {"", symbol};
  return {symbol.substr(0, split), symbol.substr(split + 2)};
}

std::string byte_rows(std::span<const std::uint8_t> bytes) {
  std::string out;
  for (std::size_t b = 0; b < bytes.size(); ++b) {
    // Five characters such as "0xff," and the closing NUL.
    char byte[6];
    std::snprintf(byte, sizeof byte, "0x%02x,", bytes[b]);
    out += b % 16 == 0 ? "\n    " : " ";
    out += byte;
  }
  return out;
}

}  // namespace packer
