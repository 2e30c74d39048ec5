#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/assets.hpp"
#include "shell/settings.hpp"

namespace shell::detail {

struct AssetResponse {
  int status = 200;
  std::string_view reason{};  // the status's text where it is not the usual one
  std::string content_type;
  std::vector<std::uint8_t> body;
  std::vector<std::pair<std::string, std::string>> headers;
};

// Answers a request for the percent-decoded `path` under the application's
// scheme: the root is the entry document, anything else is looked up by its
// exact key, and a path without a packed file is not found.
AssetResponse answer_asset_request(const AssetSet& assets, std::string_view path,
                                   const SecuritySettings& security);

// Answers a request of the web view under the application's scheme: `url` as
// the view asks for it and `path`, its path as it stands there, still
// percent-encoded. Another host than the application's, or a path that does
// not decode, is not found, as a missing file is.
AssetResponse answer_app_request(const AssetSet& assets, std::string_view url,
                                 std::string_view path, const SecuritySettings& security);

}  // namespace shell::detail
