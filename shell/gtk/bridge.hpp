#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "common/page_calls.hpp"
#include "gtk/gobject_ptr.hpp"
#include "gtk/main_loop.hpp"

namespace shell::gtk {

// The script bridge of one window: installs the application's document
// scripts into each of its documents before the page's own, and hands every
// message from the window's page on to `calls`, with a channel for the answer.
class Bridge {
 public:
  Bridge(detail::PageCalls& calls, std::string label, WebKitWebView* view, MainLoopQueue queue);
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;
  ~Bridge();

 private:
  static gboolean on_message(WebKitUserContentManager*, JSCValue* message,
                             WebKitScriptMessageReply* reply, gpointer self) noexcept;
  void answer(JSCValue* message, WebKitScriptMessageReply* reply);

  detail::PageCalls& calls_;
  const std::string label_;
  GObjectPtr<WebKitWebView> view_;
  GObjectPtr<WebKitUserContentManager> content_;
  MainLoopQueue queue_;  // where the answers go
};

}  // namespace shell::gtk
