#include "common/asset_request.hpp"

#include "common/app_url.hpp"
#include "common/content_type.hpp"

namespace shell::detail {

AssetResponse answer_asset_request(const AssetSet& assets, std::string_view path,
                                   const SecuritySettings& security) {
  const std::string_view key = path.empty() || path == "/" ? kEntryDocument : path;
  AssetResponse response;
  if (auto bytes = assets.get(key)) {
    response.content_type = content_type(key, *bytes);
    response.body = std::move(*bytes);
  } else {
    // A wrong link must fail where it is made rather than show another page.
    const std::string text = "Not found: " + std::string(path);
    response.status = 404;
    response.content_type = "text/plain";
    response.body.assign(text.begin(), text.end());
  }
  if (security.content_security_policy) {
    response.headers.emplace_back("Content-Security-Policy", *security.content_security_policy);
  }
  return response;
}

}  // namespace shell::detail
