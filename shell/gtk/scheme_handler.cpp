#include "gtk/scheme_handler.hpp"

#include <libsoup/soup.h>

#include <memory>
#include <string_view>
#include <vector>

#include "common/app_url.hpp"
#include "common/asset_request.hpp"
#include "gtk/gobject_ptr.hpp"

namespace shell::gtk {
namespace {

constexpr AssetSet kNothing{std::span<const PackedAsset>{}};

struct Served {
  const AssetSet& assets;
  const SecuritySettings& security;
};

// Only the host "app" serves the page; "gcw://other/" is another origin.
bool on_app_host(const char* uri) {
  const std::string_view text = uri ? uri : "";
  return text == detail::kAppOrigin || detail::is_app_url(text);
}

using Body = std::vector<std::uint8_t>;

// The stream takes the decoded bytes over rather than a copy of them.
GBytesPtr bytes_of(Body body) {
  auto owned = std::make_unique<Body>(std::move(body));
  const auto* data = owned->data();
  const auto size = owned->size();
  return GBytesPtr(g_bytes_new_with_free_func(
      data, size, [](gpointer body) { delete static_cast<Body*>(body); }, owned.release()));
}

void finish(WebKitURISchemeRequest* request, detail::AssetResponse answer) {
  const auto size = static_cast<gint64>(answer.body.size());
  GBytesPtr bytes = bytes_of(std::move(answer.body));
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_status(response.get(), answer.status,
                                        answer.status == 404 ? "Not Found" : nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), answer.content_type.c_str());
  if (!answer.headers.empty()) {
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : answer.headers) {
      soup_message_headers_append(headers, name.c_str(), value.c_str());
    }
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes it over
  }
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
  const auto& served = *static_cast<const Served*>(data);
  const char* path = webkit_uri_scheme_request_get_path(request);
  const auto decoded = decode_request_path(path);
  if (!on_app_host(webkit_uri_scheme_request_get_uri(request)) || !decoded) {
    // Nothing by that name can be packed; the answer is the same as for a
    // missing file.
    finish(request, detail::answer_asset_request(kNothing, path ? path : "", served.security));
    return;
  }
  finish(request, detail::answer_asset_request(served.assets, *decoded, served.security));
}

void free_served(gpointer data) { delete static_cast<Served*>(data); }

}  // namespace

std::optional<std::string> decode_request_path(const char* path) {
  GCharPtr decoded(g_uri_unescape_string(path ? path : "", nullptr));
  if (!decoded) return std::nullopt;
  return std::string(decoded.get());
}

void register_app_scheme(WebKitWebContext* context, const AssetSet& assets,
                         const SecuritySettings& security) {
  webkit_web_context_register_uri_scheme(context, std::string(detail::kAppScheme).c_str(), serve,
                                         new Served{assets, security}, free_served);
}

}  // namespace shell::gtk
