// gcw-pack DIRECTORY OUTPUT SYMBOL
//
// Compresses every file under DIRECTORY with Brotli and writes a C++ source
// to OUTPUT that defines the constant asset table SYMBOL.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "pack.hpp"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: gcw-pack DIRECTORY OUTPUT SYMBOL\n";
    return EXIT_FAILURE;
  }
  auto files = packer::pack_directory(argv[1]);
  if (!files) {
    std::cerr << "gcw-pack: " << files.error() << '\n';
    return EXIT_FAILURE;
  }
  const std::string temporary = std::string(argv[2]) + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << packer::generate_source(*files, argv[3]);
    if (!out.flush()) {
      std::cerr << "gcw-pack: cannot write " << temporary << '\n';
      return EXIT_FAILURE;
    }
  }
  // Renamed into place so that an interrupted run never leaves half a table.
  if (std::rename(temporary.c_str(), argv[2]) != 0) {
    std::cerr << "gcw-pack: cannot write " << argv[2] << '\n';
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
