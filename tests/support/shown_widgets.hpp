#pragma once

// What GTK shows on the screen, read back from its widgets: menu bars as
// their labels and accelerators, texts on a dialog, the clipboard.

#include <gtk/gtk.h>

#include <ostream>
#include <string>
#include <vector>

#include "gtk/gobject_ptr.hpp"

namespace test {

// The first widget of `type` at or below `root`.
inline GtkWidget* find_widget(GtkWidget* root, GType type) {
  if (G_TYPE_CHECK_INSTANCE_TYPE(root, type)) return root;
  if (!GTK_IS_CONTAINER(root)) return nullptr;
  struct Search {
    GType type;
    GtkWidget* found = nullptr;
  } search{type};
  // forall, not get_children: the window's menu bar is an internal child.
  gtk_container_forall(
      GTK_CONTAINER(root),
      [](GtkWidget* child, gpointer data) {
        auto* search = static_cast<Search*>(data);
        if (!search->found) search->found = find_widget(child, search->type);
      },
      &search);
  return search.found;
}

inline std::vector<GtkWidget*> children(GtkWidget* container) {
  const shell::gtk::GListPtr list(gtk_container_get_children(GTK_CONTAINER(container)));
  std::vector<GtkWidget*> result;
  for (GList* child = list.get(); child; child = child->next) {
    result.push_back(GTK_WIDGET(child->data));
  }
  return result;
}

// A menu item as the user sees it: its label, then a tab and its accelerator
// when it has one; "-" for a separator.
inline std::string shown_item(GtkWidget* item) {
  if (GTK_IS_SEPARATOR_MENU_ITEM(item)) return "-";
  auto* label = find_widget(item, GTK_TYPE_LABEL);
  if (!label) return "(no label)";
  std::string shown = gtk_label_get_text(GTK_LABEL(label));
  if (GTK_IS_ACCEL_LABEL(label)) {
    guint key = 0;
    GdkModifierType modifiers{};
    gtk_accel_label_get_accel(GTK_ACCEL_LABEL(label), &key, &modifiers);
    if (key != 0) {
      const shell::gtk::GCharPtr accelerator(gtk_accelerator_get_label(key, modifiers));
      shown += std::string("\t") + accelerator.get();
    }
  }
  return shown;
}

struct ShownSubmenu {
  std::string title;
  std::vector<std::string> items;
  bool operator==(const ShownSubmenu&) const = default;
};

inline void PrintTo(const ShownSubmenu& submenu, std::ostream* os) {
  *os << '"' << submenu.title << "\" [";
  for (const auto& item : submenu.items) *os << " \"" << item << '"';
  *os << " ]";
}

// Each submenu of the bar with its visible items, in order.
inline std::vector<ShownSubmenu> shown_menu_bar(GtkWidget* bar) {
  std::vector<ShownSubmenu> shown;
  for (GtkWidget* top : children(bar)) {
    ShownSubmenu& submenu = shown.emplace_back(ShownSubmenu{shown_item(top), {}});
    GtkWidget* menu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(top));
    if (!menu) continue;
    for (GtkWidget* item : children(menu)) {
      if (gtk_widget_get_visible(item)) submenu.items.push_back(shown_item(item));
    }
  }
  return shown;
}

// The texts of the mapped labels at or below `root`, top to bottom.
inline std::vector<std::string> shown_texts(GtkWidget* root) {
  std::vector<std::string> texts;
  if (GTK_IS_LABEL(root) && gtk_widget_get_mapped(root)) {
    texts.emplace_back(gtk_label_get_text(GTK_LABEL(root)));
  }
  if (GTK_IS_CONTAINER(root)) {
    gtk_container_forall(
        GTK_CONTAINER(root),
        [](GtkWidget* child, gpointer data) {
          auto* texts = static_cast<std::vector<std::string>*>(data);
          for (auto& text : shown_texts(child)) texts->push_back(std::move(text));
        },
        &texts);
  }
  return texts;
}

inline std::string clipboard_text() {
  const shell::gtk::GCharPtr text(
      gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD)));
  return text ? text.get() : "";
}

}  // namespace test
