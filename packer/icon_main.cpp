// gcw-icon PNG OUTPUT SYMBOL
//
// Decodes the PNG image into RGBA pixels and writes a C++ header to OUTPUT
// that defines the constant window icon SYMBOL over them.
#include <cstdlib>
#include <iostream>

#include "icon.hpp"
#include "output.hpp"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: gcw-icon PNG OUTPUT SYMBOL\n";
    return EXIT_FAILURE;
  }
  auto image = packer::decode_png(argv[1]);
  if (!image) {
    std::cerr << "gcw-icon: " << image.error() << '\n';
    return EXIT_FAILURE;
  }
  if (auto written = packer::write_output(argv[2], packer::generate_icon_header(*image, argv[3]));
      !written) {
    std::cerr << "gcw-icon: " << written.error() << '\n';
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
