// gcw-single-page INDEX OUTPUT
//
// Writes the page INDEX, with every script, style sheet and image that it
// uses written into it, as the one HTML file OUTPUT.
#include <cstdlib>
#include <iostream>

#include "output.hpp"
#include "single_page.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: gcw-single-page INDEX OUTPUT\n";
    return EXIT_FAILURE;
  }
  const auto page = packer::single_page(argv[1]);
  if (!page) {
    std::cerr << "gcw-single-page: " << page.error() << '\n';
    return EXIT_FAILURE;
  }
  if (auto written = packer::write_output(argv[2], *page); !written) {
    std::cerr << "gcw-single-page: " << written.error() << '\n';
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
