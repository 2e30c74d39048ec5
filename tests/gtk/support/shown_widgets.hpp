#pragma once

// What GTK shows on the screen, read back from its widgets: menu bars as
// their labels and accelerators, texts on a dialog, a file chooser's
// filters, the clipboard.

#include <gtk/gtk.h>

#include <memory>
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

// A filter as a file chooser offers it: its name and its glob patterns (a
// MIME type shows as "type:" and the type).
struct ChooserFilter {
  std::string name;
  std::vector<std::string> patterns;

  bool operator==(const ChooserFilter&) const = default;
};

inline std::vector<ChooserFilter> chooser_filters(GtkFileChooser* chooser) {
  using GSListPtr = std::unique_ptr<GSList, shell::gtk::FreeWith<g_slist_free>>;
  using GVariantPtr = std::unique_ptr<GVariant, shell::gtk::FreeWith<g_variant_unref>>;
  using GVariantIterPtr = std::unique_ptr<GVariantIter, shell::gtk::FreeWith<g_variant_iter_free>>;
  std::vector<ChooserFilter> filters;
  const GSListPtr list(gtk_file_chooser_list_filters(chooser));
  for (GSList* item = list.get(); item; item = item->next) {
    const GVariantPtr described(
        g_variant_ref_sink(gtk_file_filter_to_gvariant(GTK_FILE_FILTER(item->data))));
    const gchar* name = nullptr;
    GVariantIter* iter = nullptr;
    g_variant_get(described.get(), "(&sa(us))", &name, &iter);
    const GVariantIterPtr rules(iter);
    ChooserFilter& filter = filters.emplace_back(ChooserFilter{name, {}});
    guint32 kind = 0;
    const gchar* rule = nullptr;
    while (g_variant_iter_next(rules.get(), "(u&s)", &kind, &rule)) {
      filter.patterns.push_back((kind == 0 ? "" : "type:") + std::string(rule));
    }
  }
  return filters;
}

inline std::string clipboard_text() {
  const shell::gtk::GCharPtr text(
      gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD)));
  return text ? text.get() : "";
}

}  // namespace test
