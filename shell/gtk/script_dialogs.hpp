#pragma once

#include <webkit2/webkit2.h>

namespace shell::gtk {

// Shows the page's alert, confirm, prompt and leave-page questions as the
// application's own message dialogs, modal for the view's window and titled
// with the application's name, never with the page's address.
void show_script_dialogs_natively(WebKitWebView* view);

}  // namespace shell::gtk
