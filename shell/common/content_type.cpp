/*
 * Chooses a content type from the file's first bytes, then from its name, and falls back to a
 * general binary type.
 */
#include "common/content_type.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace shell::detail {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

struct ByExtension {
  std::string_view extension;
  std::string_view type;
};

constexpr ByExtension kTypes[] = {
    {".html", "text/html"},
    {".css", "text/css"},
    {".js", "text/javascript"},
};

bool ends_with_ignoring_case(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         std::ranges::equal(text.substr(text.size() - suffix.size()), suffix, [](char a, char b) {
           // Only the name's character is lowered, so extensions in kTypes must be lower case:
           // "INDEX.HTML" matches ".html".
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

}  // namespace

std::string_view content_type(std::string_view key, std::span<const std::uint8_t> bytes) {
  // The bytes win over the name: a PNG stored as "logo.js" is served as image/png. The size test
  // must come first, since first() needs that many bytes.
  if (bytes.size() >= kPngSignature.size() &&
      std::ranges::equal(bytes.first(kPngSignature.size()), kPngSignature)) {
    return "image/png";
  }
  for (const auto& [extension, type] : kTypes) {
    if (ends_with_ignoring_case(key, extension)) return type;
  }
  return "application/octet-stream";
}

}  // namespace shell::detail
