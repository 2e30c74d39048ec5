#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "common/percent_decoding.hpp"
#include "shell/dialog.hpp"

namespace shell {
namespace {

constexpr std::string_view kFileScheme = "file://";

bool has_file_scheme(std::string_view uri) {
  return uri.size() >= kFileScheme.size() &&
         std::ranges::equal(uri.substr(0, kFileScheme.size()), kFileScheme, [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

// The slash is let through as well, so that the path's separators stay readable in the URI.
bool is_unreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

}  // namespace

FileLocation FileLocation::of_path(const std::filesystem::path& path) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string uri(kFileScheme);
  // Works on bytes, not characters: a space (0x20) becomes %20, and a UTF-8 "é" (C3 A9) becomes
  // %C3%A9.
  for (const unsigned char c : path.native()) {
    if (is_unreserved(c)) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xF];
    }
  }
  return FileLocation(std::move(uri));
}

// A local file's URI has no host but this machine's, and a path that holds no
// query, no fragment and no NUL.
Result<std::filesystem::path> FileLocation::to_path() const {
  std::string_view rest = uri_;
  std::optional<std::string> decoded;
  if (has_file_scheme(rest)) {
    rest.remove_prefix(kFileScheme.size());
    if (rest.starts_with("localhost/")) rest.remove_prefix(std::string_view("localhost").size());
    if (rest.starts_with('/') && rest.find_first_of("?#") == std::string_view::npos)
      decoded = detail::percent_decode(rest);
  }
  if (!decoded)
    return std::unexpected(Error{"The chosen location " + uri_ + " is not a local file"});
  return std::filesystem::path(*decoded);
}

}  // namespace shell
