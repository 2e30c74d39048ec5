#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "gtk/gobject_ptr.hpp"
#include "shell/settings.hpp"

namespace shell::gtk {

class GtkCore;

// The script bridge of one window: installs the core script and the
// facilities' scripts into each of its documents before the page's own, and
// hands every call from the window's page to the core. Calls are answered
// only while the window shows one of the application's own pages.
class Bridge {
 public:
  Bridge(GtkCore& core, std::string label, WebKitWebView* view, const Settings& settings);
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;
  ~Bridge();

 private:
  static gboolean on_message(WebKitUserContentManager*, JSCValue* message,
                             WebKitScriptMessageReply* reply, gpointer self);
  void answer(JSCValue* message, WebKitScriptMessageReply* reply);

  GtkCore& core_;
  const std::string label_;
  GObjectPtr<WebKitWebView> view_;
  GObjectPtr<WebKitUserContentManager> content_;
};

}  // namespace shell::gtk
