#pragma once

#include <string>
#include <string_view>

// Where the application's own pages live: the packed page is served under
// the scheme "gcw" on the host "app".
namespace shell::detail {

inline constexpr std::string_view kAppScheme = "gcw";
inline constexpr std::string_view kAppHost = "app";
inline constexpr std::string_view kAppOrigin = "gcw://app";
inline constexpr std::string_view kAppRoot = "gcw://app/";
inline constexpr std::string_view kEntryDocument = "/index.html";

// The URL of an application path such as "index.html".
inline std::string app_url(std::string_view path) {
  if (path.starts_with('/')) path.remove_prefix(1);
  return std::string(kAppRoot) + std::string(path);
}

// Whether `url` is one of the application's own pages.
inline bool is_app_url(std::string_view url) { return url.starts_with(kAppRoot); }

}  // namespace shell::detail
