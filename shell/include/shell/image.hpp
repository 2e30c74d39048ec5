#pragma once

#include <cstdint>
#include <span>

namespace shell {

// An image of width x height pixels, four bytes each (red, green, blue,
// alpha not premultiplied), rows top to bottom. Empty: no image.
struct Image {
  std::span<const std::uint8_t> rgba{};
  int width = 0;
  int height = 0;

  bool empty() const { return rgba.empty() && width == 0 && height == 0; }
};

}  // namespace shell
