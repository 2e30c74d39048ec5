#include "output.hpp"

#include <cstdio>
#include <fstream>

namespace packer {

std::expected<void, std::string> write_output(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return std::unexpected("cannot write " + temporary);
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0)
    return std::unexpected("cannot write " + path);
  return {};
}

}  // namespace packer
