// The GTK menu bar facility in a real application window with a web view, on
// a headless X display with a window manager (see tests/support/with-xvfb).
// Keys are sent through the X server with xdotool, as a person would type them.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "gtk/gobject_ptr.hpp"
#include "gtk/menu_bar.hpp"
#include "menu_hook.hpp"
#include "shown_widgets.hpp"
#include "x_input.hpp"

namespace {

using shell::gtk::GObjectPtr;
using test::children;
using test::clipboard_text;
using test::find_widget;
using test::press;
using test::shown_menu_bar;
using test::shown_texts;
using test::ShownSubmenu;
using namespace std::chrono_literals;

// As the sole argument it makes main() run the application instead of the tests; the QuitKey test
// starts such a child.
constexpr char kQuitChildFlag[] = "--quit-child";
// The scripts below find the field by its id and count on its five letters.
constexpr char kPage[] = R"(<!doctype html>
<html><body><input id="field" value="hello"></body></html>)";
constexpr char kProgramName[] = "menu_bar_test";

// Runs the main loop until `done` holds; gives up after `limit` so that a
// broken build fails instead of hanging.
bool wait_until(const std::function<bool()>& done, std::chrono::seconds limit = 30s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The iteration below blocks until some event arrives. This tick wakes it every 20 ms, so that
  // the condition and the deadline are looked at even when nothing else happens.
  const guint tick = g_timeout_add(
      20, [](gpointer) { return gboolean{G_SOURCE_CONTINUE}; }, nullptr);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    g_main_context_iteration(nullptr, TRUE);
  }
  g_source_remove(tick);
  // Asked once more, so a condition that came true in the last iteration counts even past the
  // deadline. `done` therefore has to bear being called again after it held.
  return done();
}

// Runs a script in the page and turns the asynchronous call into a plain one by spinning the main
// loop until the callback has filled in `call`. A script that fails yields a text starting with
// "error: ", so a comparison with the expected value shows the reason. It may be used inside a
// wait_until() condition, which then nests one loop in another.
std::string evaluate(WebKitWebView* view, const char* script) {
  struct Call {
    WebKitWebView* view;
    bool done = false;
    std::string value;
  } call{view, false, {}};
  webkit_web_view_evaluate_javascript(
      view, script, -1, nullptr, nullptr, nullptr,
      [](GObject*, GAsyncResult* result, gpointer data) {
        auto* call = static_cast<Call*>(data);
        GError* error = nullptr;
        GObjectPtr<JSCValue> value(
            webkit_web_view_evaluate_javascript_finish(call->view, result, &error));
        // The finish call sets the error exactly when it returns no value, so error may be read in
        // the other branch.
        if (value) {
          char* text = jsc_value_to_string(value.get());
          call->value = text;
          g_free(text);
        } else {
          call->value = std::string("error: ") + error->message;
          g_error_free(error);
        }
        call->done = true;
      },
      &call);
  EXPECT_TRUE(wait_until([&] { return call.done; })) << script;
  return call.value;
}

// The labels of one submenu of the menu bar's model.
std::vector<std::string> model_labels(GMenuModel* bar, int index) {
  // Labels sit three levels down: an item of the bar links to a submenu, whose items link to
  // sections, whose items carry the labels. The sections are flattened into one list, so their
  // boundaries don't show. A missing link gives a null model, which ends its loop at once.
  std::vector<std::string> labels;
  GObjectPtr<GMenuModel> submenu(g_menu_model_get_item_link(bar, index, G_MENU_LINK_SUBMENU));
  for (int s = 0; submenu && s < g_menu_model_get_n_items(submenu.get()); ++s) {
    GObjectPtr<GMenuModel> section(
        g_menu_model_get_item_link(submenu.get(), s, G_MENU_LINK_SECTION));
    for (int i = 0; section && i < g_menu_model_get_n_items(section.get()); ++i) {
      char* label = nullptr;
      if (g_menu_model_get_item_attribute(section.get(), i, G_MENU_ATTRIBUTE_LABEL, "s", &label)) {
        labels.emplace_back(label);
        g_free(label);
      }
    }
  }
  return labels;
}

// Returns a visible About dialog or null. A dialog that was merely hidden counts as gone, so
// waiting for null works whether closing hides or destroys it.
GtkAboutDialog* find_about_dialog() {
  GtkAboutDialog* found = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* window = toplevels; window; window = window->next) {
    if (GTK_IS_ABOUT_DIALOG(window->data) && gtk_widget_get_visible(GTK_WIDGET(window->data))) {
      found = GTK_ABOUT_DIALOG(window->data);
    }
  }
  // The list belongs to the caller, the windows in it don't.
  g_list_free(toplevels);
  return found;
}

// A widget has no GdkWindow until it is realized, which counts as not iconified.
bool iconified(GtkWidget* window) {
  GdkWindow* gdk_window = gtk_widget_get_window(window);
  return gdk_window && (gdk_window_get_state(gdk_window) & GDK_WINDOW_STATE_ICONIFIED);
}

// Builds the application's menu without a running application, hence the null handle. A failure is
// recorded and an empty menu returned, so the caller can carry on to its own checks.
shell::menu::Menu hook_menu() {
  auto menu = host::menu_hook(shell::AppHandle(nullptr));
  EXPECT_TRUE(menu.has_value());
  return menu.value_or(shell::menu::Menu{});
}

// The wizard's window as the application will make it: a fixed-size web view
// in a window that may not be resized.
struct WizardWindow {
  GtkWidget* window;
  WebKitWebView* view;
};

WizardWindow make_window(GtkApplication* app) {
  GtkWidget* window = gtk_application_window_new(app);
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new());
  // The size is asked of the view and not of the window: a window that can't be resized follows
  // its content, so the menu bar adds to the height instead of eating into the page.
  gtk_widget_set_size_request(GTK_WIDGET(view), 960, 735);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  shell::gtk::add_window_menu_actions(GTK_APPLICATION_WINDOW(window), view);
  webkit_web_view_load_html(view, kPage, "about:blank");
  gtk_widget_show_all(window);
  // Key presses go to the focused widget, and the Edit keys are meant for the page.
  gtk_widget_grab_focus(GTK_WIDGET(view));
  return {window, view};
}

// A view that has not begun to load isn't loading either; it has no URI yet, which tells the two
// states apart.
bool page_loaded(WebKitWebView* view) {
  return !webkit_web_view_is_loading(view) && webkit_web_view_get_uri(view);
}

class MenuBarTest : public testing::Test {
 protected:
  void SetUp() override {
    g_set_prgname(kProgramName);
    // Without an id and with NON_UNIQUE, each instance stands alone, so a second process isn't
    // taken for a remote of the first.
    app_.reset(gtk_application_new(nullptr, G_APPLICATION_NON_UNIQUE));
    GError* error = nullptr;
    // Registering runs the startup stage, where GTK is initialised, without entering
    // g_application_run(). GTK accepts a menu bar only for a registered application, so this must
    // come before any test body.
    ASSERT_TRUE(g_application_register(G_APPLICATION(app_.get()), nullptr, &error))
        << error->message;
  }

  void TearDown() override {
    // Windows closed during the test have a null slot by now. The rest must go here, before
    // windows_ does: a weak pointer still registered would later write into a freed list node.
    for (GtkWidget*& window : windows_) {
      if (window) gtk_widget_destroy(window);
    }
    // Handles what the destruction left pending, so that it doesn't spill into the next test.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  }

  // Installs the application's own menu and opens the wizard window, focused,
  // with the page loaded and its text field focused.
  void open_window() {
    // The asserts here return from this helper alone, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop their test as well.
    auto installed = shell::gtk::install_application_menu(app_.get(), hook_menu());
    ASSERT_TRUE(installed.has_value()) << installed.error().message;
    auto [window, view] = make_window(app_.get());
    window_ = keep(window);
    view_ = view;
    ASSERT_TRUE(wait_until([&] { return page_loaded(view_); })) << "page load";
    // The X server sends keys to the window that has the focus; pressed any earlier, they would be
    // lost or land elsewhere.
    ASSERT_TRUE(wait_until([&] { return gtk_window_is_active(GTK_WINDOW(window_)); }))
        << "window focus";
    // The script's value is that of its last expression, so this both moves the focus and proves
    // that it arrived.
    ASSERT_EQ(
        evaluate(view_, "document.getElementById('field').focus(); document.activeElement.id"),
        "field");
  }

  // Remembers a window to destroy at the end, unless it is gone by then.
  GtkWidget* keep(GtkWidget* window) {
    // The reference is to the list's own element, whose address is registered below; GObject sets
    // it to null when the window goes. A local copy would leave a dangling pointer for TearDown().
    GtkWidget*& slot = windows_.emplace_back(window);
    g_object_add_weak_pointer(G_OBJECT(window), reinterpret_cast<gpointer*>(&slot));
    return window;
  }

  GObjectPtr<GtkApplication> app_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;

 private:
  std::list<GtkWidget*> windows_;  // stable slots for the weak pointers
};

TEST_F(MenuBarTest, ShowsTheThreeSubmenusWithTitlesAndAccelerators) {
  ASSERT_NO_FATAL_FAILURE(open_window());
  // Looks at the widgets GTK made and not at the model, so accelerators and separators are checked
  // as they appear.
  GtkWidget* bar = find_widget(window_, GTK_TYPE_MENU_BAR);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(gtk_widget_get_mapped(bar));

  // Services, Hide Others and Show All have no GTK counterpart. The program
  // name's underscores must show as they are, not as mnemonics.
  const std::vector<ShownSubmenu> expected = {
      {"Tunnelix Global Config Wizard",
       {"About menu_bar_test", "-", "Hide menu_bar_test\tCtrl+H", "-",
        "Quit menu_bar_test\tCtrl+Q"}},
      {"Edit",
       {"Undo\tCtrl+Z", "Redo\tShift+Ctrl+Z", "-", "Cut\tCtrl+X", "Copy\tCtrl+C", "Paste\tCtrl+V",
        "Select All\tCtrl+A"}},
      {"Window", {"Minimize\tCtrl+M", "Close Window\tCtrl+W"}},
  };
  EXPECT_EQ(shown_menu_bar(bar), expected);
}

TEST_F(MenuBarTest, TitlesEndInTheBlankWhenTheApplicationHasNoName) {
  // Undoes what SetUp() set. GLib falls back on the program name when no application name is set,
  // and the assert makes sure that neither is there.
  g_set_prgname(nullptr);
  ASSERT_EQ(g_get_application_name(), nullptr);
  ASSERT_TRUE(shell::gtk::install_application_menu(app_.get(), hook_menu()).has_value());

  GMenuModel* bar = gtk_application_get_menubar(app_.get());
  ASSERT_NE(bar, nullptr);
  // Each label is its verb, a blank and the name; with an empty name "About " keeps the blank. No
  // window is needed, as the model is read directly.
  EXPECT_EQ(model_labels(bar, 0), (std::vector<std::string>{"About ", "Hide ", "Quit "}));
}

TEST_F(MenuBarTest, ViewKeepsItsSizeAndTheWindowGrowsByTheMenuBar) {
  ASSERT_NO_FATAL_FAILURE(open_window());
  GtkWidget* bar = find_widget(window_, GTK_TYPE_MENU_BAR);
  ASSERT_NE(bar, nullptr);

  EXPECT_EQ(gtk_widget_get_allocated_width(GTK_WIDGET(view_)), 960);
  EXPECT_EQ(gtk_widget_get_allocated_height(GTK_WIDGET(view_)), 735);
  // The bar's height depends on theme and font, so it is measured. A bar of 25 pixels, say, would
  // make the window 760 high.
  const int bar_height = gtk_widget_get_allocated_height(bar);
  EXPECT_GT(bar_height, 0);
  EXPECT_EQ(gtk_widget_get_allocated_height(window_), 735 + bar_height);
}

TEST_F(MenuBarTest, EditKeysActOnTheFocusedTextField) {
  ASSERT_NO_FATAL_FAILURE(open_window());
  // Emptied so that the "hello" awaited below can come from this copy alone.
  gtk_clipboard_clear(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
  const char* field_value = "document.getElementById('field').value";

  press("ctrl+a");
  press("ctrl+c");
  // Keys take effect some time after press() returns. Each step waits for its result, or the next
  // key could act on the old state.
  ASSERT_TRUE(wait_until([] { return clipboard_text() == "hello"; })) << clipboard_text();

  // Puts the caret behind the fifth letter and drops the selection. Otherwise the paste would
  // replace "hello" with itself and show no change; now it gives "hellohello".
  evaluate(view_, "document.getElementById('field').setSelectionRange(5, 5)");
  press("ctrl+v");
  ASSERT_TRUE(wait_until([&] { return evaluate(view_, field_value) == "hellohello"; }))
      << evaluate(view_, field_value);

  press("ctrl+a");
  press("ctrl+x");
  // Field and clipboard change independently, so the cut is awaited in both.
  ASSERT_TRUE(wait_until([&] { return evaluate(view_, field_value).empty(); }));
  ASSERT_TRUE(wait_until([] { return clipboard_text() == "hellohello"; })) << clipboard_text();

  press("ctrl+z");
  ASSERT_TRUE(wait_until([&] { return evaluate(view_, field_value) == "hellohello"; }))
      << evaluate(view_, field_value);
  // Redo repeats the cut that the undo took back, so the field is empty again.
  press("shift+ctrl+z");
  ASSERT_TRUE(wait_until([&] { return evaluate(view_, field_value).empty(); }))
      << evaluate(view_, field_value);
}

TEST_F(MenuBarTest, CloseWindowKeyClosesTheWindow) {
  ASSERT_NO_FATAL_FAILURE(open_window());
  press("ctrl+w");
  // GLib's empty list is a null pointer, so this holds once the application has no window left.
  // The slot made by keep() is null then, and TearDown() skips it.
  EXPECT_TRUE(wait_until([&] { return gtk_application_get_windows(app_.get()) == nullptr; }));
}

TEST_F(MenuBarTest, MinimizeKeyIconifiesTheWindow) {
  ASSERT_NO_FATAL_FAILURE(open_window());
  press("ctrl+m");
  // Iconifying is up to the window manager, which reports the new state later.
  EXPECT_TRUE(wait_until([&] { return iconified(window_); }));
}

TEST_F(MenuBarTest, HideKeyIconifiesEveryWindowOfTheApplication) {
  ASSERT_NO_FATAL_FAILURE(open_window());
  GtkWidget* other = keep(gtk_application_window_new(app_.get()));
  gtk_widget_show_all(other);
  ASSERT_TRUE(wait_until([&] { return gtk_widget_get_mapped(other); }));
  // The second window may have taken the focus when it was shown, so the first is brought back and
  // awaited before the key is sent.
  gtk_window_present(GTK_WINDOW(window_));
  ASSERT_TRUE(wait_until([&] { return gtk_window_is_active(GTK_WINDOW(window_)); }));

  press("ctrl+h");
  EXPECT_TRUE(wait_until([&] { return iconified(window_) && iconified(other); }));
}

TEST_F(MenuBarTest, AboutItemShowsTheRecordModalToTheWindow) {
  ASSERT_NO_FATAL_FAILURE(open_window());
  GtkWidget* bar = find_widget(window_, GTK_TYPE_MENU_BAR);
  ASSERT_NE(bar, nullptr);
  GtkWidget* application_menu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(children(bar).at(0)));
  ASSERT_NE(application_menu, nullptr);
  // Activates the first item of the first submenu as a click would, so the path from the widget to
  // the action is covered too.
  gtk_menu_item_activate(GTK_MENU_ITEM(children(application_menu).at(0)));

  GtkAboutDialog* dialog = nullptr;
  ASSERT_TRUE(wait_until([&] {
    dialog = find_about_dialog();
    // Being visible isn't enough, since the texts are read from the mapped dialog below.
    return dialog && gtk_widget_get_mapped(GTK_WIDGET(dialog));
  }));
  EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(dialog)));
  EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(dialog)), GTK_WINDOW(window_));

  EXPECT_STREQ(gtk_about_dialog_get_program_name(dialog), "Tunnelix Global Config Wizard");
  EXPECT_STREQ(gtk_about_dialog_get_version(dialog), "0.1.0");
  EXPECT_STREQ(gtk_about_dialog_get_copyright(dialog), "Copyright © 2026 Tunnelix Inc.");
  EXPECT_STREQ(gtk_about_dialog_get_comments(dialog), "Feedback: wizard-feedback@tunnelix.net");
  // No picture may show: neither an icon name nor a pixbuf is set, and the image widget, which
  // exists all the same, has to be empty.
  EXPECT_EQ(gtk_about_dialog_get_logo_icon_name(dialog), nullptr);
  EXPECT_EQ(gtk_about_dialog_get_logo(dialog), nullptr);
  GtkWidget* logo = find_widget(GTK_WIDGET(dialog), GTK_TYPE_IMAGE);
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(gtk_image_get_storage_type(GTK_IMAGE(logo)), GTK_IMAGE_EMPTY);

  // What the dialog's first page shows, top to bottom.
  auto texts = shown_texts(GTK_WIDGET(dialog));
  for (const char* text :
       {"Tunnelix Global Config Wizard", "0.1.0", "Feedback: wizard-feedback@tunnelix.net",
        "Copyright © 2026 Tunnelix Inc."}) {
    // Tests presence alone; the order of the texts isn't compared.
    EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
  }

  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CLOSE);
  EXPECT_TRUE(wait_until([] { return find_about_dialog() == nullptr; }));
}

TEST_F(MenuBarTest, AboutDialogShowsEveryFieldGtkHasRoomFor) {
  shell::menu::AboutRecord record;
  record.name = "Example";
  record.version = "1.2";
  // Goes in brackets behind the version, as "1.2 (1.2.3)".
  record.short_version = "1.2.3";
  record.authors = "A. Author";
  record.comments = "Does things.";
  record.copyright = "Copyright Example";
  record.license = "Use freely.";
  record.website = "https://example.com/";
  record.website_label = "Example site";
  // Ends up in the dialog's comments, on a line of its own below "Does things."
  record.credits = "Feedback: someone@example.com";
  record.icon = "computer";
  shell::menu::Menu menu{{{"Example", {shell::menu::Item{shell::menu::Standard::about, record}}}}};
  ASSERT_TRUE(shell::gtk::install_application_menu(app_.get(), menu).has_value());

  // There is no window and so no menu to click; the action is called on the application by its
  // name.
  g_action_group_activate_action(G_ACTION_GROUP(app_.get()), "about", nullptr);
  GtkAboutDialog* dialog = nullptr;
  ASSERT_TRUE(wait_until([&] { return (dialog = find_about_dialog()) != nullptr; }));

  EXPECT_STREQ(gtk_about_dialog_get_program_name(dialog), "Example");
  EXPECT_STREQ(gtk_about_dialog_get_version(dialog), "1.2 (1.2.3)");
  EXPECT_STREQ(gtk_about_dialog_get_comments(dialog),
               "Does things.\nFeedback: someone@example.com");
  EXPECT_STREQ(gtk_about_dialog_get_copyright(dialog), "Copyright Example");
  const char* const* authors = gtk_about_dialog_get_authors(dialog);
  ASSERT_NE(authors, nullptr);
  EXPECT_STREQ(authors[0], "A. Author");
  // The array ends with a null entry, so this shows that the one text became one author.
  EXPECT_EQ(authors[1], nullptr);
  EXPECT_STREQ(gtk_about_dialog_get_license(dialog), "Use freely.");
  EXPECT_STREQ(gtk_about_dialog_get_website(dialog), "https://example.com/");
  EXPECT_STREQ(gtk_about_dialog_get_website_label(dialog), "Example site");
  EXPECT_STREQ(gtk_about_dialog_get_logo_icon_name(dialog), "computer");
  // Not registered with keep(), so TearDown() would leave it open for later tests to find.
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

TEST_F(MenuBarTest, MenuThatCannotBeMadeInstallsNothing) {
  using shell::menu::Item;
  using shell::menu::Standard;
  // These two are valid and come first in each menu below. An installer that worked as it went
  // would have set up their actions and accelerators before meeting the bad submenu, which the
  // checks in the loop would show.
  const shell::menu::Submenu edit{"Edit", {Item{Standard::copy, {}}}};
  const shell::menu::Submenu quit{"App", {Item{Standard::quit, {}}}};
  // An empty record is still a record, so the third case fails for having two About items and not
  // for lacking one.
  const shell::menu::AboutRecord record;
  struct Case {
    const char* what;
    shell::menu::Menu menu;
    const char* error;
  };
  const Case cases[] = {
      {"About without a record",
       {{edit, quit, {"Help", {Item{Standard::about, {}}}}}},
       "menu \"Help\": an About item needs an About record"},
      {"untitled submenu", {{edit, quit, {"", {}}}}, "a submenu needs a title"},
      {"two About items",
       {{edit, quit, {"Help", {Item{Standard::about, record}, Item{Standard::about, record}}}}},
       "menu \"Help\": more than one About item"},
  };
  // The cases share one application, so anything one of them left behind would show in the next as
  // well.
  for (const auto& [what, menu, error] : cases) {
    auto installed = shell::gtk::install_application_menu(app_.get(), menu);
    ASSERT_FALSE(installed.has_value()) << what;
    EXPECT_EQ(installed.error().message, error) << what;
    EXPECT_EQ(gtk_application_get_menubar(app_.get()), nullptr) << what;
    EXPECT_FALSE(g_action_group_has_action(G_ACTION_GROUP(app_.get()), "quit")) << what;
    // Yields a null-terminated array even when there are no accelerators, so its first entry may
    // be read; the caller frees it.
    char** accelerators = gtk_application_get_accels_for_action(app_.get(), "win.copy");
    EXPECT_EQ(accelerators[0], nullptr) << what;
    g_strfreev(accelerators);
  }
}

void install_hook_menu(GtkApplication* app, gpointer) {
  auto installed = shell::gtk::install_application_menu(app, hook_menu());
  // The child goes on without a menu then; the parent sees that as a quit key without effect.
  if (!installed) g_printerr("%s\n", installed.error().message.c_str());
}

// Tells the parent, once, that the window has focus and the page is in.
void report_ready(GtkWidget* window) {
  auto* view = WEBKIT_WEB_VIEW(gtk_bin_get_child(GTK_BIN(window)));
  // Connected to both the focus and the load signal, which may come in either order; whichever
  // completes the pair gets past this line.
  if (!gtk_window_is_active(GTK_WINDOW(window)) || !page_loaded(view)) return;
  if (g_object_get_data(G_OBJECT(window), "reported")) return;
  // Any pointer but null serves as the mark. Both signals can fire again, and the parent reads a
  // single line.
  g_object_set_data(G_OBJECT(window), "reported", window);
  std::puts("ready");
  // Standard output is a pipe here and thus buffered in full; without the flush the parent would
  // wait for a line still held in the child.
  std::fflush(stdout);
}

void open_reporting_window(GtkApplication* app, gpointer) {
  auto [window, view] = make_window(app);
  // Swapped, so that the window comes first in both connections and one handler serves two signals
  // with different arguments.
  g_signal_connect_swapped(window, "notify::is-active", G_CALLBACK(report_ready), window);
  g_signal_connect_swapped(view, "load-changed", G_CALLBACK(report_ready), window);
}

// Quitting ends the application's main loop, so the process exits cleanly; it
// is checked in a child process that runs the application as the host does.
int run_quit_child() {
  g_set_prgname(kProgramName);
  GObjectPtr<GtkApplication> app(gtk_application_new(nullptr, G_APPLICATION_NON_UNIQUE));
  // GApplication emits startup before activate, so the menu is in place when the window is made.
  g_signal_connect(app.get(), "startup", G_CALLBACK(install_hook_menu), nullptr);
  g_signal_connect(app.get(), "activate", G_CALLBACK(open_reporting_window), nullptr);
  // Returns when the main loop ends; main() passes the value on as the exit status that the parent
  // checks.
  return g_application_run(G_APPLICATION(app.get()), 0, nullptr);
}

TEST(QuitKey, EndsTheApplicationWithStatusZero) {
  GError* error = nullptr;
  // Names this very test program, wherever it was built, so the child needs no path of its own.
  const char* argv[] = {"/proc/self/exe", kQuitChildFlag, nullptr};
  GObjectPtr<GSubprocess> child(g_subprocess_newv(argv, G_SUBPROCESS_FLAGS_STDOUT_PIPE, &error));
  ASSERT_TRUE(child) << error->message;
  // Whatever happens below, the child does not outlive the test.
  struct Reaper {
    GSubprocess* child;
    ~Reaper() { g_subprocess_force_exit(child); }
  } reaper{child.get()};

  GObjectPtr<GDataInputStream> output(
      g_data_input_stream_new(g_subprocess_get_stdout_pipe(child.get())));
  struct Line {
    GDataInputStream* stream;
    bool done = false;
    std::string text;
  } line{output.get(), false, {}};
  // Read through the main loop, so that wait_until() can give up; a blocking read would hang if
  // the child never printed.
  g_data_input_stream_read_line_async(
      output.get(), G_PRIORITY_DEFAULT, nullptr,
      [](GObject*, GAsyncResult* result, gpointer data) {
        auto* line = static_cast<Line*>(data);
        char* text = g_data_input_stream_read_line_finish(line->stream, result, nullptr, nullptr);
        line->text = text ? text : "(end of output)";
        g_free(text);
        line->done = true;
      },
      &line);
  ASSERT_TRUE(wait_until([&] { return line.done; })) << "the application did not start";
  ASSERT_EQ(line.text, "ready");

  // xdotool's key goes to the focused window, which is the child's once it has reported ready.
  press("ctrl+q");
  bool ended = false;
  g_subprocess_wait_async(
      child.get(), nullptr,
      [](GObject*, GAsyncResult*, gpointer ended) { *static_cast<bool*>(ended) = true; }, &ended);
  ASSERT_TRUE(wait_until([&] { return ended; })) << "the application did not quit";
  // An exit status has meaning only after a normal exit; a child killed by a signal fails here
  // first.
  EXPECT_TRUE(g_subprocess_get_if_exited(child.get()));
  EXPECT_EQ(g_subprocess_get_exit_status(child.get()), 0);
}

}  // namespace

int main(int argc, char** argv) {
  // Decided before GoogleTest sees the arguments, so the child runs no tests and can't start
  // children of its own.
  if (argc == 2 && std::string_view(argv[1]) == kQuitChildFlag) return run_quit_child();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
