#include "gtk/web_context.hpp"

#include "gtk/scheme_handler.hpp"

namespace shell::gtk {
namespace {

// Every connection that the network process would open goes to this proxy,
// and no socket can listen on port 0, so each one is refused by the local
// kernel before anything leaves the machine: fetches, images, WebSockets,
// beacons, prefetches and the preconnect that WebKit starts on a link click,
// which happens before the navigation policy is asked. With a proxy set,
// target host names are not resolved either.
constexpr const char* kNowhere = "http://127.0.0.1:0";

void refuse_network(WebKitWebContext* context) {
  std::unique_ptr<WebKitNetworkProxySettings, FreeWith<webkit_network_proxy_settings_free>> proxy(
      webkit_network_proxy_settings_new(kNowhere, nullptr));
  webkit_website_data_manager_set_network_proxy_settings(
      webkit_web_context_get_website_data_manager(context), WEBKIT_NETWORK_PROXY_MODE_CUSTOM,
      proxy.get());
}

}  // namespace

GObjectPtr<WebKitWebContext> make_web_context(const AssetSet& assets,
                                              const SecuritySettings& security) {
  GObjectPtr<WebKitWebContext> context(webkit_web_context_new_ephemeral());
  webkit_web_context_set_sandbox_enabled(context.get(), TRUE);
  // No memory cache: the page is a handful of local files, each decompressed
  // when it is asked for.
  webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  register_app_scheme(context.get(), assets, security);
  refuse_network(context.get());
  return context;
}

}  // namespace shell::gtk
