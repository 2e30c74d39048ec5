#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace packer {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows top to bottom, alpha not premultiplied
};

// The PNG image at `path` as 8-bit RGBA pixels.
std::expected<Image, std::string> decode_png(const std::filesystem::path& path);

// C++ header that defines `inline constexpr shell::Image <symbol>` over
// `image`'s pixels; `symbol` is a qualified name such as "host::kIcon".
std::string generate_icon_header(const Image& image, const std::string& symbol);

}  // namespace packer
