#pragma once

#include <webkit2/webkit2.h>

namespace shell::gtk {

// Removes every item of `menu` that is not for editing text (Back, Reload,
// Inspect Element, link and image items among them) and tidies the
// separators. Returns whether anything is left to show.
bool keep_editing_items(WebKitContextMenu* menu);

// Shows only editing items in the context menus of `view`.
void limit_context_menu(WebKitWebView* view);

}  // namespace shell::gtk
