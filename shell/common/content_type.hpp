#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace shell::detail {

// The content type under which a packed file is served: PNG images by their
// signature, the page's text files by their extension.
std::string_view content_type(std::string_view key, std::span<const std::uint8_t> bytes);

}  // namespace shell::detail
