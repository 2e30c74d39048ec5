/*
 * Cuts a web view's context menu down to text editing just before it shows. The view's signal
 * leads to keep_editing_items(), which removes the other items, then the separators left without
 * items on both sides.
 */
#include "gtk/context_menu.hpp"

#include <algorithm>
#include <vector>

namespace shell::gtk {
namespace {

// Whatever is not listed goes, custom items included.
constexpr WebKitContextMenuAction kEditing[] = {
    WEBKIT_CONTEXT_MENU_ACTION_CUT,
    WEBKIT_CONTEXT_MENU_ACTION_COPY,
    WEBKIT_CONTEXT_MENU_ACTION_PASTE,
    WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT,
    WEBKIT_CONTEXT_MENU_ACTION_DELETE,
    WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL,
    WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS,
    WEBKIT_CONTEXT_MENU_ACTION_UNICODE,
    WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI,
    WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS,
    WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND,
    WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING,
    WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING,
    WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR,
};

bool is_editing(WebKitContextMenuItem* item) {
  return std::ranges::find(kEditing, webkit_context_menu_item_get_stock_action(item)) !=
         std::end(kEditing);
}

// Copies the pointers, because removing an item changes WebKit's own list under a loop that walks
// it.
std::vector<WebKitContextMenuItem*> items_of(WebKitContextMenu* menu) {
  std::vector<WebKitContextMenuItem*> items;
  for (GList* it = webkit_context_menu_get_items(menu); it; it = it->next) {
    items.push_back(WEBKIT_CONTEXT_MENU_ITEM(it->data));
  }
  return items;
}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                         gpointer) {
  return !keep_editing_items(menu);  // TRUE keeps an empty menu from showing
}

}  // namespace

bool keep_editing_items(WebKitContextMenu* menu) {
  for (auto* item : items_of(menu)) {
    // Separators have no editing action and would go too; the second pass needs them.
    if (!webkit_context_menu_item_is_separator(item) && !is_editing(item)) {
      webkit_context_menu_remove(menu, item);
    }
  }
  // Separators only between groups: none first, last or twice in a row.
  bool after_item = false;
  WebKitContextMenuItem* pending_separator = nullptr;
  // A separator stays on trial until an item follows. In "separator, Copy, separator, separator,
  // Paste, separator" the first goes for want of an item before it, the second stays, the third is
  // a repeat, and the last is removed after the loop.
  for (auto* item : items_of(menu)) {
    if (webkit_context_menu_item_is_separator(item)) {
      if (!after_item || pending_separator) {
        webkit_context_menu_remove(menu, item);
      } else {
        pending_separator = item;
      }
    } else {
      after_item = true;
      pending_separator = nullptr;
    }
  }
  if (pending_separator) webkit_context_menu_remove(menu, pending_separator);
  return webkit_context_menu_get_n_items(menu) > 0;
}

void limit_context_menu(WebKitWebView* view) {
  g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), nullptr);
}

}  // namespace shell::gtk
