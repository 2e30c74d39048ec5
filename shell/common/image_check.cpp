/*
 * Lets an empty image pass and otherwise wants exactly four bytes for each pixel.
 */
#include "common/image_check.hpp"

#include <string>

namespace shell::detail {

Result<void> check_image(const Image& image, std::string_view what) {
  if (image.empty()) return {};
  // The signs are checked first, since a negative size would turn huge as std::size_t. A 2 x 3
  // image needs 24 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    return std::unexpected(Error{std::string(what) + "'s pixels do not fill " +
                                 std::to_string(image.width) + " x " +
                                 std::to_string(image.height)});
  }
  return {};
}

}  // namespace shell::detail
