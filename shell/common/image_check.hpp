#pragma once

#include <string_view>

#include "shell/error.hpp"
#include "shell/image.hpp"

namespace shell::detail {

// Refuses an image whose pixels do not fill its size, naming it as `what`
// ("The application icon"). An empty image passes.
Result<void> check_image(const Image& image, std::string_view what);

}  // namespace shell::detail
