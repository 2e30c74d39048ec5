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
  std::string content_type;
  std::vector<std::uint8_t> body;
  std::vector<std::pair<std::string, std::string>> headers;
};

// Answers a request for the percent-decoded `path` under the application's
// scheme: the root is the entry document, anything else is looked up by its
// exact key, and a path without a packed file is not found.
AssetResponse answer_asset_request(const AssetSet& assets, std::string_view path,
                                   const SecuritySettings& security);

}  // namespace shell::detail
