// gcw-pack DIRECTORY OUTPUT SYMBOL
//
// Compresses every file under DIRECTORY with Brotli and writes a C++ source
// to OUTPUT that defines the constant asset table SYMBOL.
#include <cstdlib>
#include <iostream>

#include "output.hpp"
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
  if (auto written = packer::write_output(argv[2], packer::generate_source(*files, argv[3]));
      !written) {
    std::cerr << "gcw-pack: " << written.error() << '\n';
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
