#include "common/asset_request.hpp"

#include "common/app_url.hpp"
#include "common/content_type.hpp"
#include "common/percent_decoding.hpp"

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
    response.reason = "Not Found";
    response.content_type = "text/plain";
    response.body.assign(text.begin(), text.end());
  }
  if (security.content_security_policy) {
    response.headers.emplace_back("Content-Security-Policy", *security.content_security_policy);
  }
  return response;
}

AssetResponse answer_app_request(const AssetSet& assets, std::string_view url,
                                 std::string_view path, const SecuritySettings& security) {
  // Only the host "app" serves the page; "gcw://other/" is another origin.
  const bool on_app_host = url == kAppOrigin || is_app_url(url);
  const auto decoded = percent_decode(path);
  if (!on_app_host || !decoded) {
    // Nothing by that name can be packed.
    static constexpr AssetSet kNothing{std::span<const PackedAsset>{}};
    return answer_asset_request(kNothing, path, security);
  }
  return answer_asset_request(assets, *decoded, security);
}

}  // namespace shell::detail
