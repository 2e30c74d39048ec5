#include "gtk/menu_bar.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "gtk/about_dialog.hpp"
#include "gtk/gobject_ptr.hpp"
#include "gtk/page_event.hpp"
#include "gtk/standard_items.hpp"

namespace shell::gtk {
namespace {

constexpr char kAboutRecordKey[] = "shell-about-record";
constexpr char kEditingCommandKey[] = "shell-editing-command";

struct EditingItem {
  menu::Standard kind;
  const char* command;
};

constexpr EditingItem kEditingItems[] = {
    {menu::Standard::undo, WEBKIT_EDITING_COMMAND_UNDO},
    {menu::Standard::redo, WEBKIT_EDITING_COMMAND_REDO},
    {menu::Standard::cut, WEBKIT_EDITING_COMMAND_CUT},
    {menu::Standard::copy, WEBKIT_EDITING_COMMAND_COPY},
    {menu::Standard::paste, WEBKIT_EDITING_COMMAND_PASTE},
    {menu::Standard::select_all, WEBKIT_EDITING_COMMAND_SELECT_ALL},
};

// Everything the menu bar needs, made before any of it is installed.
struct MenuBar {
  GObjectPtr<GMenu> model{g_menu_new()};
  std::vector<GObjectPtr<GSimpleAction>> actions;
  std::vector<std::pair<std::string, std::string>> accelerators;  // action, accelerator

  bool has_action(std::string_view name) const {
    return std::ranges::any_of(actions, [name](const auto& action) {
      return name == g_action_get_name(G_ACTION(action.get()));
    });
  }
};

// Menu labels take underscores as mnemonic marks; a literal one is doubled.
std::string menu_label(std::string_view text) {
  std::string label;
  for (char c : text) {
    if (c == '_') label += '_';
    label += c;
  }
  return label;
}

void on_about(GSimpleAction* action, GVariant*, gpointer app) {
  const auto* record =
      static_cast<const menu::AboutRecord*>(g_object_get_data(G_OBJECT(action), kAboutRecordKey));
  show_about_dialog(gtk_application_get_active_window(GTK_APPLICATION(app)), *record);
}

// Iconifies rather than withdraws: a Linux desktop offers no way to bring back
// an application's withdrawn windows, while iconified ones stay in its taskbar.
void on_hide(GSimpleAction*, GVariant*, gpointer app) {
  for (GList* window = gtk_application_get_windows(GTK_APPLICATION(app)); window;
       window = window->next) {
    gtk_window_iconify(GTK_WINDOW(window->data));
  }
}

// Quitting closes every window, each as its close button would, so that each
// page is asked first; the application ends with its last window.
void on_quit(GSimpleAction*, GVariant*, gpointer app) {
  GList* windows = gtk_application_get_windows(GTK_APPLICATION(app));
  if (!windows) {
    g_application_quit(G_APPLICATION(app));
    return;
  }
  // A window may go while the others are asked.
  const GListPtr copied(g_list_copy(windows));
  std::vector<GObjectPtr<GtkWindow>> held;
  for (GList* window = copied.get(); window; window = window->next) {
    held.push_back(add_ref(GTK_WINDOW(window->data)));
  }
  for (const auto& window : held) gtk_window_close(window.get());
}

void on_edit(GSimpleAction* action, GVariant*, gpointer view) {
  const auto* command =
      static_cast<const char*>(g_object_get_data(G_OBJECT(action), kEditingCommandKey));
  webkit_web_view_execute_editing_command(WEBKIT_WEB_VIEW(view), command);
}

void on_minimize(GSimpleAction*, GVariant*, gpointer window) {
  gtk_window_iconify(GTK_WINDOW(window));
}

void on_close(GSimpleAction*, GVariant*, gpointer window) { gtk_window_close(GTK_WINDOW(window)); }

// The action of a page item: hands its event to the window's page.
constexpr char kPageEventKey[] = "shell-page-event";

void on_page_item(GSimpleAction* action, GVariant*, gpointer view) {
  const auto* event =
      static_cast<const std::string*>(g_object_get_data(G_OBJECT(action), kPageEventKey));
  deliver_page_event(WEBKIT_WEB_VIEW(view), *event, nullptr, [](PageAnswer) {});
}

std::string page_item_action(const menu::PageItem& item) { return "page-" + item.event; }

// An action that calls `callback` with `target` for as long as `target` lives.
GObjectPtr<GSimpleAction> make_action(std::string_view name, GCallback callback, gpointer target) {
  GObjectPtr<GSimpleAction> action(g_simple_action_new(std::string(name).c_str(), nullptr));
  g_signal_connect_object(action.get(), "activate", callback, target, GConnectFlags{});
  return action;
}

void add_application_action(MenuBar& bar, GtkApplication* app, const menu::Item& item,
                            std::string_view name) {
  if (item.kind == menu::Standard::about) {
    auto action = make_action(name, G_CALLBACK(on_about), app);
    // The record lives as long as the action, which the application owns.
    g_object_set_data_full(G_OBJECT(action.get()), kAboutRecordKey,
                           new menu::AboutRecord(*item.about),
                           [](gpointer record) { delete static_cast<menu::AboutRecord*>(record); });
    bar.actions.push_back(std::move(action));
    return;
  }
  // Hide and Quit: one action however often the item appears.
  if (bar.has_action(name)) return;
  auto callback = item.kind == menu::Standard::quit ? G_CALLBACK(on_quit) : G_CALLBACK(on_hide);
  bar.actions.push_back(make_action(name, callback, app));
}

// The submenu's GTK items, one section between each pair of separators.
GObjectPtr<GMenu> make_submenu(MenuBar& bar, GtkApplication* app, const menu::Submenu& submenu) {
  GObjectPtr<GMenu> model(g_menu_new());
  GObjectPtr<GMenu> section(g_menu_new());
  // Sections emptied by left-out items are dropped, so no separators double up.
  auto end_section = [&] {
    if (g_menu_model_get_n_items(G_MENU_MODEL(section.get())) == 0) return;
    g_menu_append_section(model.get(), nullptr, G_MENU_MODEL(section.get()));
    section.reset(g_menu_new());
  };

  for (const auto& entry : submenu.entries) {
    if (const auto* page_item = std::get_if<menu::PageItem>(&entry)) {
      const std::string action = "win." + page_item_action(*page_item);
      g_menu_append(section.get(), menu_label(page_item->title).c_str(), action.c_str());
      if (!page_item->key.empty())
        bar.accelerators.emplace_back(action, "<Primary>" + page_item->key);
      continue;
    }
    const auto* item = std::get_if<menu::Item>(&entry);
    if (!item) {
      end_section();
      continue;
    }
    auto standard = standard_item(item->kind);
    if (!standard) continue;
    if (standard->scope == ActionScope::application) {
      add_application_action(bar, app, *item, standard->action);
    }
    auto action = detailed_action(*standard);
    g_menu_append(section.get(), menu_label(item_title(item->kind)).c_str(), action.c_str());
    if (!standard->accelerator.empty()) {
      bar.accelerators.emplace_back(action, std::string(standard->accelerator));
    }
  }
  end_section();
  return model;
}

}  // namespace

void install_application_menu(GtkApplication* app, const menu::Menu& menu) {
  MenuBar bar;
  for (const auto& submenu : menu.submenus) {
    auto model = make_submenu(bar, app, submenu);
    g_menu_append_submenu(bar.model.get(), menu_label(submenu.title).c_str(),
                          G_MENU_MODEL(model.get()));
  }

  for (const auto& action : bar.actions) {
    g_action_map_add_action(G_ACTION_MAP(app), G_ACTION(action.get()));
  }
  for (const auto& [action, accelerator] : bar.accelerators) {
    const char* accelerators[] = {accelerator.c_str(), nullptr};
    gtk_application_set_accels_for_action(app, action.c_str(), accelerators);
  }
  gtk_application_set_menubar(app, G_MENU_MODEL(bar.model.get()));
}

void add_window_menu_actions(GtkApplicationWindow* window, WebKitWebView* view,
                             const menu::Menu& menu) {
  auto add = [window](menu::Standard kind, GCallback callback, gpointer target) {
    auto action = make_action(standard_item(kind)->action, callback, target);
    g_action_map_add_action(G_ACTION_MAP(window), G_ACTION(action.get()));
    return action;
  };
  for (const auto& [kind, command] : kEditingItems) {
    auto action = add(kind, G_CALLBACK(on_edit), view);
    g_object_set_data(G_OBJECT(action.get()), kEditingCommandKey, const_cast<char*>(command));
  }
  add(menu::Standard::minimize, G_CALLBACK(on_minimize), window);
  add(menu::Standard::close_window, G_CALLBACK(on_close), window);
  for (const auto& submenu : menu.submenus) {
    for (const auto& entry : submenu.entries) {
      const auto* item = std::get_if<menu::PageItem>(&entry);
      if (!item) continue;
      auto action = make_action(page_item_action(*item), G_CALLBACK(on_page_item), view);
      g_object_set_data_full(G_OBJECT(action.get()), kPageEventKey, new std::string(item->event),
                             [](gpointer event) { delete static_cast<std::string*>(event); });
      g_action_map_add_action(G_ACTION_MAP(window), G_ACTION(action.get()));
    }
  }
}

}  // namespace shell::gtk
