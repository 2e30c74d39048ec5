/*
 * Answers WebKit's requests for the application's scheme from the asset set. WebKit calls serve
 * with the registered Served; answer_app_request works out the reply, and finish turns its status,
 * headers and body into a WebKit response. The body moves along without being copied, and its
 * memory is freed when the last user of the bytes lets go.
 */
#include "gtk/scheme_handler.hpp"

#include <libsoup/soup.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/app_url.hpp"
#include "common/asset_request.hpp"
#include "gtk/gobject_ptr.hpp"

namespace shell::gtk {
namespace {

// Only this pair of references belongs to the context, which frees it through free_served; the
// objects behind them do not.
struct Served {
  const AssetSet& assets;
  const SecuritySettings& security;
};

using Body = std::vector<std::uint8_t>;

// The stream takes the decoded bytes over rather than a copy of them.
GBytesPtr bytes_of(Body body) {
  auto owned = std::make_unique<Body>(std::move(body));
  // Pointer and size are read before release, which empties the unique_ptr; within the call's
  // argument list the order would not be fixed.
  const auto* data = owned->data();
  const auto size = owned->size();
  return GBytesPtr(g_bytes_new_with_free_func(
      data, size, [](gpointer body) { delete static_cast<Body*>(body); }, owned.release()));
}

void finish(WebKitURISchemeRequest* request, detail::AssetResponse answer) {
  // Taken before the body is moved away, after which its size no longer tells the length.
  const auto size = static_cast<gint64>(answer.body.size());
  GBytesPtr bytes = bytes_of(std::move(answer.body));
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), size));
  const std::string reason(answer.reason);
  webkit_uri_scheme_response_set_status(response.get(), answer.status,
                                        reason.empty() ? nullptr : reason.c_str());
  webkit_uri_scheme_response_set_content_type(response.get(), answer.content_type.c_str());
  if (!answer.headers.empty()) {
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : answer.headers) {
      // Appended rather than replaced, so a name that occurs twice keeps both values.
      soup_message_headers_append(headers, name.c_str(), value.c_str());
    }
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes it over
  }
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
  const auto& served = *static_cast<const Served*>(data);
  const char* url = webkit_uri_scheme_request_get_uri(request);
  const char* path = webkit_uri_scheme_request_get_path(request);
  // A missing address or path goes on as empty text, so such a request still gets a response.
  finish(request, detail::answer_app_request(served.assets, url ? url : "", path ? path : "",
                                             served.security));
}

void free_served(gpointer data) { delete static_cast<Served*>(data); }

}  // namespace

void register_app_scheme(WebKitWebContext* context, const AssetSet& assets,
                         const SecuritySettings& security) {
  webkit_web_context_register_uri_scheme(context, std::string(detail::kAppScheme).c_str(), serve,
                                         new Served{assets, security}, free_served);
}

}  // namespace shell::gtk
