/*
 * Reads a file whole into memory, sized beforehand from the file system.
 */
#include "files.hpp"

#include <fstream>
#include <system_error>

namespace packer {

std::expected<std::vector<std::uint8_t>, std::string> read_bytes(
    const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  std::ifstream in(path, std::ios::binary);
  if (error || !in) return std::unexpected("cannot read " + path.string());
  std::vector<std::uint8_t> bytes(size);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  // A file that shrank after its size was asked is refused here; its missing tail would otherwise
  // pass as zero bytes.
  if (static_cast<std::uintmax_t>(in.gcount()) != size)
    return std::unexpected("cannot read " + path.string());
  return bytes;
}

}  // namespace packer
