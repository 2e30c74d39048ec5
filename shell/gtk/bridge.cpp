#include "gtk/bridge.hpp"

#include "common/app_url.hpp"
#include "common/bridge_script.hpp"
#include "gtk/reply_channel.hpp"

namespace shell::gtk {
namespace {

void add_script(WebKitUserContentManager* content, std::string_view source) {
  const std::string text(source);
  const std::string pattern = std::string(detail::kAppRoot) + "*";
  const char* const allow[] = {pattern.c_str(), nullptr};
  std::unique_ptr<WebKitUserScript, FreeWith<webkit_user_script_unref>> script(
      webkit_user_script_new(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr));
  webkit_user_content_manager_add_script(content, script.get());
}

}  // namespace

Bridge::Bridge(detail::PageCalls& calls, std::string label, WebKitWebView* view,
               MainLoopQueue queue)
    : calls_(calls),
      label_(std::move(label)),
      view_(add_ref(view)),
      content_(add_ref(webkit_web_view_get_user_content_manager(view))),
      queue_(std::move(queue)) {
  for (const auto script : calls_.document_scripts()) add_script(content_.get(), script);
  const std::string name(detail::kBridgeHandler);
  g_signal_connect(content_.get(), ("script-message-with-reply-received::" + name).c_str(),
                   G_CALLBACK(on_message), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(content_.get(),
                                                                         name.c_str(), nullptr);
}

Bridge::~Bridge() {
  webkit_user_content_manager_unregister_script_message_handler(
      content_.get(), std::string(detail::kBridgeHandler).c_str());
  g_signal_handlers_disconnect_by_data(content_.get(), this);
}

// Nothing unwinds into WebKit: the shell answers a call whose handler throws
// with the exception's text, and nothing else here throws but for want of
// memory, which ends the process.
gboolean Bridge::on_message(WebKitUserContentManager*, JSCValue* message,
                            WebKitScriptMessageReply* reply, gpointer self) noexcept {
  static_cast<Bridge*>(self)->answer(message, reply);
  return TRUE;
}

void Bridge::answer(JSCValue* message, WebKitScriptMessageReply* reply) {
  // The context comes with the message: making one of our own before the
  // first page has loaded would stall that load.
  auto channel =
      std::make_unique<ScriptReplyChannel>(reply, jsc_value_get_context(message), queue_);
  // The bridge's script posts each call as its JSON text; any other message
  // is no call, and is refused as such.
  const GCharPtr text(jsc_value_is_string(message) ? jsc_value_to_string(message) : nullptr);
  const char* uri = webkit_web_view_get_uri(view_.get());
  calls_.receive(label_, uri ? uri : "", text ? text.get() : "", std::move(channel));
}

}  // namespace shell::gtk
