// The GTK menu bar in the fixture application's window, with a menu of its
// own, on a private X display with a window manager (see
// tests/support/with-xvfb). Keys are sent through the X server with xdotool,
// as a person would type them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fixture_page.hpp"
#include "fixture_settings.hpp"
#include "gtk/gobject_ptr.hpp"
#include "gtk_harness.hpp"
#include "shown_widgets.hpp"
#include "x_input.hpp"

namespace {

using shell::Json;
using shell::gtk::GObjectPtr;
using shell::menu::AboutRecord;
using shell::menu::Item;
using shell::menu::Separator;
using shell::menu::Standard;
using test::children;
using test::clipboard_text;
using test::find_widget;
using test::GtkHarness;
using test::press;
using test::shown_menu_bar;
using test::shown_texts;
using test::ShownSubmenu;
using namespace std::chrono_literals;

// Makes this program run the fixture application instead of the tests; QuitKey starts the program
// again with it.
constexpr char kQuitChildFlag[] = "--quit-child";

// The application's name has an underscore, which the standard items' titles
// carry.
constexpr shell::Settings kSettings{
    .product = {.name = "Menu_Bar Fixture",
                .version = "1.2.3",
                .identifier = "net.tunnelix.MenuBarFixture"},
    .windows = test::kFixtureWindows,
};

// The same with the bridge, for pages that hear the window's events.
constexpr shell::Settings kBridgedSettings{
    .product = kSettings.product,
    .windows = test::kFixtureWindows,
    .bridge = true,
};

// Name and version differ from those in kSettings, so the About test can tell the record's values
// from the product's.
const AboutRecord kFixtureRecord{
    .name = "Fixture",
    .version = "0.1.0",
    .copyright = "Copyright © 2026 Fixture Makers",
    .credits = "Feedback: fixture@example.com",
};

// Every standard item, in the three submenus that a desktop application has.
shell::menu::Menu fixture_menu() {
  using enum Standard;
  // The order matters to the tests, which find the application's menu and its About item by their
  // position, both first.
  return {{
      {"Fixture_Menu",
       {Item{about, kFixtureRecord}, Separator{}, Item{services}, Separator{}, Item{hide},
        Item{hide_others}, Item{show_all}, Separator{}, Item{quit}}},
      {"Edit",
       {Item{undo}, Item{redo}, Separator{}, Item{cut}, Item{copy}, Item{paste}, Item{select_all}}},
      {"Window", {Item{minimize}, Item{close_window}}},
  }};
}

// The hook keeps the menu and returns a copy of it, so it can be called more than once.
shell::AppBuilder builder_with(shell::menu::Menu menu) {
  shell::AppBuilder builder;
  builder.menu_hook([menu = std::move(menu)](const shell::AppHandle&) {
    return shell::Result<shell::menu::Menu>(menu);
  });
  return builder;
}

// A widget that is not realized has no GdkWindow yet and counts as not iconified.
bool iconified(GtkWidget* window) {
  GdkWindow* gdk_window = gtk_widget_get_window(window);
  return gdk_window && (gdk_window_get_state(gdk_window) & GDK_WINDOW_STATE_ICONIFIED);
}

bool is_about_dialog(GtkWindow* window) { return GTK_IS_ABOUT_DIALOG(window); }

// Runs one fixture application for each test. start() is enough for tests of the menu or the
// page's events; open_window() also prepares the text field for the editing keys. Both use ASSERT,
// which only leaves the function it stands in, so tests call them within ASSERT_NO_FATAL_FAILURE.
// The harness is owned here, while the window, the view and the application are plain pointers
// taken from it. Once a window may have closed, the tests ask app_ for its windows instead of
// using window_.
class MenuBarTest : public testing::Test {
 protected:
  // Starts the fixture application with `menu` and waits until its window
  // has the focus.
  void start(shell::menu::Menu menu = fixture_menu(), const shell::Settings& settings = kSettings) {
    auto started = GtkHarness::start(builder_with(std::move(menu)), settings, test::kFixturePage);
    ASSERT_TRUE(started) << started.error().message;
    harness_ = std::move(*started);
    window_ = GTK_WIDGET(harness_->gtk_window("main"));
    view_ = harness_->web_view("main");
    ASSERT_TRUE(window_ && view_);
    app_ = gtk_window_get_application(GTK_WINDOW(window_));
    // Keys typed through the X server go to the window with the focus, so no test may press one
    // before this holds.
    ASSERT_TRUE(harness_->run_until([&] { return gtk_window_is_active(GTK_WINDOW(window_)); }))
        << "window focus";
  }

  // Starts it with the page's text field holding "hello" and focused.
  void open_window() {
    ASSERT_NO_FATAL_FAILURE(start());
    // Two focuses are needed: GTK's on the view, so that keys reach the page, and the page's own
    // on the field, so that they reach the text.
    gtk_widget_grab_focus(GTK_WIDGET(view_));
    ASSERT_EQ(script("const field = document.getElementById('answer');"
                     "field.value = 'hello'; field.focus(); return document.activeElement.id;"),
              "answer");
  }

  // A script that fails is reported here with its text and gives a default Json, so the caller
  // goes on and needs no check of its own.
  Json script(const std::string& body) {
    auto result = harness_->run_script("main", body);
    EXPECT_TRUE(result) << body << ": " << result.error().message;
    return result ? *result : Json();
  }

  Json field_value() { return script("return document.getElementById('answer').value;"); }

  std::unique_ptr<GtkHarness> harness_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  GtkApplication* app_ = nullptr;
};

// In the expected lists a tab parts a title from its key and "-" is a separator. Where Services
// falls away, the separators on its two sides become one: About, "-", Hide.
TEST_F(MenuBarTest, ShowsTheThreeSubmenusWithTitlesAndAccelerators) {
  ASSERT_NO_FATAL_FAILURE(open_window());
  GtkWidget* bar = find_widget(window_, GTK_TYPE_MENU_BAR);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(gtk_widget_get_mapped(bar));

  // Services, Hide Others and Show All have no GTK counterpart. Underscores
  // in titles and in the application's name must show as they are, not as
  // mnemonics.
  const std::vector<ShownSubmenu> expected = {
      {"Fixture_Menu",
       {"About Menu_Bar Fixture", "-", "Hide Menu_Bar Fixture\tCtrl+H", "-",
        "Quit Menu_Bar Fixture\tCtrl+Q"}},
      {"Edit",
       {"Undo\tCtrl+Z", "Redo\tShift+Ctrl+Z", "-", "Cut\tCtrl+X", "Copy\tCtrl+C", "Paste\tCtrl+V",
        "Select All\tCtrl+A"}},
      {"Window", {"Minimize\tCtrl+M", "Close Window\tCtrl+W"}},
  };
  EXPECT_EQ(shown_menu_bar(bar), expected);
}

TEST_F(MenuBarTest, ViewKeepsItsSizeAndTheWindowGrowsByTheMenuBar) {
  ASSERT_NO_FATAL_FAILURE(open_window());
  GtkWidget* bar = find_widget(window_, GTK_TYPE_MENU_BAR);
  ASSERT_NE(bar, nullptr);

  EXPECT_EQ(gtk_widget_get_allocated_width(GTK_WIDGET(view_)), 960);
  EXPECT_EQ(gtk_widget_get_allocated_height(GTK_WIDGET(view_)), 735);
  const int bar_height = gtk_widget_get_allocated_height(bar);
  EXPECT_GT(bar_height, 0);
  // The bar's height comes on top of the view's and takes nothing from it: with a bar of 25 pixels
  // the window would be 760 high.
  EXPECT_EQ(gtk_widget_get_allocated_height(window_), 735 + bar_height);
}

TEST_F(MenuBarTest, EditKeysActOnTheFocusedTextField) {
  ASSERT_NO_FATAL_FAILURE(open_window());
  // With the clipboard empty, the "hello" awaited below can only come from the copy made here.
  gtk_clipboard_clear(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));

  press("ctrl+a");
  press("ctrl+c");
  ASSERT_TRUE(harness_->run_until([] { return clipboard_text() == "hello"; })) << clipboard_text();

  // Puts the caret behind the text and drops the selection that Ctrl+A left. Pasting over the
  // selection would give "hello" again, while pasting at the end gives "hellohello".
  script("document.getElementById('answer').setSelectionRange(5, 5);");
  press("ctrl+v");
  ASSERT_TRUE(harness_->run_until([&] { return field_value() == "hellohello"; })) << field_value();

  press("ctrl+a");
  press("ctrl+x");
  ASSERT_TRUE(harness_->run_until([&] { return field_value() == ""; })) << field_value();
  ASSERT_TRUE(harness_->run_until([] { return clipboard_text() == "hellohello"; }))
      << clipboard_text();

  // Undo has to bring back the whole text that was cut, and redo has to take it away again.
  press("ctrl+z");
  ASSERT_TRUE(harness_->run_until([&] { return field_value() == "hellohello"; })) << field_value();
  press("shift+ctrl+z");
  ASSERT_TRUE(harness_->run_until([&] { return field_value() == ""; })) << field_value();
}

TEST_F(MenuBarTest, CloseWindowKeyClosesTheWindow) {
  ASSERT_NO_FATAL_FAILURE(open_window());
  press("ctrl+w");
  EXPECT_TRUE(harness_->run_until([&] { return gtk_application_get_windows(app_) == nullptr; }));
}

TEST_F(MenuBarTest, MinimizeKeyIconifiesTheWindow) {
  ASSERT_NO_FATAL_FAILURE(open_window());
  press("ctrl+m");
  EXPECT_TRUE(harness_->run_until([&] { return iconified(window_); }));
}

TEST_F(MenuBarTest, HideKeyIconifiesEveryWindowOfTheApplication) {
  ASSERT_NO_FATAL_FAILURE(open_window());
  // A second window, bare and without the harness knowing it, shows that the key acts on the
  // application and not just on the focused window.
  GtkWidget* other = gtk_application_window_new(app_);
  gtk_widget_show_all(other);
  ASSERT_TRUE(harness_->run_until([&] { return gtk_widget_get_mapped(other); }));
  // The new window may have taken the focus, so the first one is brought back to the front before
  // the key is pressed.
  gtk_window_present(GTK_WINDOW(window_));
  ASSERT_TRUE(harness_->run_until([&] { return gtk_window_is_active(GTK_WINDOW(window_)); }));

  press("ctrl+h");
  EXPECT_TRUE(harness_->run_until([&] { return iconified(window_) && iconified(other); }));
  // The test made this window itself, so it also destroys it.
  gtk_widget_destroy(other);
}

TEST_F(MenuBarTest, AboutItemShowsTheRecordModalToTheWindow) {
  ASSERT_NO_FATAL_FAILURE(open_window());
  GtkWidget* bar = find_widget(window_, GTK_TYPE_MENU_BAR);
  ASSERT_NE(bar, nullptr);
  GtkWidget* application_menu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(children(bar).at(0)));
  ASSERT_NE(application_menu, nullptr);
  // Activating the item directly stands for a click on it, without opening the menu.
  gtk_menu_item_activate(GTK_MENU_ITEM(children(application_menu).at(0)));

  auto* dialog = GTK_ABOUT_DIALOG(harness_->wait_for_toplevel(is_about_dialog));
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(dialog)));
  EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(dialog)), GTK_WINDOW(window_));

  EXPECT_STREQ(gtk_about_dialog_get_program_name(dialog), "Fixture");
  EXPECT_STREQ(gtk_about_dialog_get_version(dialog), "0.1.0");
  EXPECT_STREQ(gtk_about_dialog_get_copyright(dialog), "Copyright © 2026 Fixture Makers");
  EXPECT_STREQ(gtk_about_dialog_get_comments(dialog), "Feedback: fixture@example.com");
  // The record has no icon, so the dialog must have neither a named icon nor a picture as its
  // logo. The image widget is still there, but empty.
  EXPECT_EQ(gtk_about_dialog_get_logo_icon_name(dialog), nullptr);
  EXPECT_EQ(gtk_about_dialog_get_logo(dialog), nullptr);
  GtkWidget* logo = find_widget(GTK_WIDGET(dialog), GTK_TYPE_IMAGE);
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(gtk_image_get_storage_type(GTK_IMAGE(logo)), GTK_IMAGE_EMPTY);

  // What the dialog's first page shows, top to bottom.
  const auto texts = shown_texts(GTK_WIDGET(dialog));
  for (const char* text :
       {"Fixture", "0.1.0", "Feedback: fixture@example.com", "Copyright © 2026 Fixture Makers"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
  }

  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CLOSE);
  // The dialog counts as closed whether it was destroyed or only hidden.
  EXPECT_TRUE(harness_->run_until([] {
    return std::ranges::none_of(GtkHarness::toplevels(), [](GtkWindow* window) {
      return is_about_dialog(window) && gtk_widget_get_visible(GTK_WIDGET(window));
    });
  }));
}

TEST_F(MenuBarTest, AboutDialogShowsTheRecordsIcon) {
  // Two pixels: opaque red, then half-transparent blue.
  static constexpr std::uint8_t kPixels[] = {255, 0, 0, 255, 0, 0, 255, 128};
  AboutRecord record = kFixtureRecord;
  // Two pixels wide and one high, at four bytes each: the eight bytes of kPixels.
  record.icon = {kPixels, 2, 1};
  ASSERT_NO_FATAL_FAILURE(start({{{"Example", {Item{Standard::about, record}}}}}));

  // Goes through the application's "about" action, so neither the menu nor a key plays a part.
  g_action_group_activate_action(G_ACTION_GROUP(app_), "about", nullptr);
  auto* dialog = GTK_ABOUT_DIALOG(harness_->wait_for_toplevel(is_about_dialog));
  ASSERT_TRUE(dialog);

  GdkPixbuf* logo = gtk_about_dialog_get_logo(dialog);
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(logo), 2);
  EXPECT_EQ(gdk_pixbuf_get_height(logo), 1);
  ASSERT_TRUE(gdk_pixbuf_get_has_alpha(logo));
  const std::uint8_t* shown = gdk_pixbuf_read_pixels(logo);
  // There is only one row, so its eight bytes lie together and the stride does not matter.
  EXPECT_EQ(std::vector<std::uint8_t>(shown, shown + 8),
            std::vector<std::uint8_t>(std::begin(kPixels), std::end(kPixels)));
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

// The fixture's menu with items of its own that act in the page.
shell::menu::Menu menu_with_page_items() {
  auto menu = fixture_menu();
  shell::menu::SubmenuBuilder file("File");
  file.add_page_item("Open_It\u2026", "file-open", "o").separator().add_page_item("Reset", "reset");
  // File goes second, between the application's menu and Edit, where the tests look for it at
  // index 1.
  menu.submenus.insert(menu.submenus.begin() + 1, std::move(file).finish());
  return menu;
}

// The page records each window event it hears and each key that reaches it.
constexpr char kRecordEvents[] =
    "window.heard = []; window.keys = [];"
    "for (const event of ['file-open', 'reset', 'close-request']) {"
    "  __HOST__.window.on(event, () => { window.heard.push(event);"
    "    return event === 'close-request' ? window.mayClose : undefined; });"
    "}"
    "window.mayClose = false;"
    "document.addEventListener('keydown', (e) => window.keys.push(e.key));";

TEST_F(MenuBarTest, PageItemsShowTheirKeysAndHandTheirEventsToThePage) {
  ASSERT_NO_FATAL_FAILURE(start(menu_with_page_items(), kBridgedSettings));
  GtkWidget* bar = find_widget(window_, GTK_TYPE_MENU_BAR);
  ASSERT_NE(bar, nullptr);
  const auto shown = shown_menu_bar(bar);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[1], (ShownSubmenu{"File", {"Open_It\u2026\tCtrl+O", "-", "Reset"}}));
  gtk_widget_grab_focus(GTK_WIDGET(view_));
  script(kRecordEvents);

  // The menu takes its key before the page's own key handlers see it.
  press("ctrl+o");
  EXPECT_TRUE(harness_->run_until([&] { return script("return window.heard;").size() == 1; }));
  GtkWidget* file_menu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(children(bar).at(1)));
  ASSERT_NE(file_menu, nullptr);
  // Reset, the last item, has no key and is activated directly. The first event was awaited before
  // this, so the order in which the page heard the two is certain.
  gtk_menu_item_activate(GTK_MENU_ITEM(children(file_menu).back()));
  EXPECT_TRUE(harness_->run_until([&] { return script("return window.heard;").size() == 2; }));
  EXPECT_EQ(script("return window.heard;"), Json::array({"file-open", "reset"}));
  // The key is compared in lower case, so an "O" that reached the page would be found too.
  EXPECT_EQ(script("return window.keys.filter((key) => key.toLowerCase() === 'o');"),
            Json::array());
}

// The page's close-request handler returns window.mayClose. While that is false the window has to
// stay, and once it is true the same key closes it.
TEST_F(MenuBarTest, QuitAsksThePageWhichMayKeepTheWindow) {
  ASSERT_NO_FATAL_FAILURE(start(fixture_menu(), kBridgedSettings));
  script(kRecordEvents);
  press("ctrl+q");
  ASSERT_TRUE(harness_->run_until([&] { return script("return window.heard;").size() == 1; }));
  // Leaves time for a window that closes in spite of the answer, or for a second request, which
  // the exact list below would show.
  GtkHarness::loop_for(1500ms);
  EXPECT_EQ(script("return window.heard;"), Json::array({"close-request"}));
  EXPECT_TRUE(harness_->gtk_window("main"));

  script("window.mayClose = true;");
  press("ctrl+q");
  EXPECT_TRUE(harness_->run_until([&] { return gtk_application_get_windows(app_) == nullptr; }));
}

// Tells the parent, once, that the application's window has the focus and
// its page is in.
gboolean report_when_ready(gpointer) {
  for (GtkWindow* window : GtkHarness::toplevels()) {
    if (!GTK_IS_APPLICATION_WINDOW(window) || !gtk_window_is_active(window)) continue;
    auto* view = WEBKIT_WEB_VIEW(gtk_bin_get_child(GTK_BIN(window)));
    // Before its first load starts a view is not loading either, so it must also have an address
    // before the page counts as in.
    if (webkit_web_view_is_loading(view) || !webkit_web_view_get_uri(view)) continue;
    std::puts("ready");
    // Standard output is a pipe here and therefore buffered; without the flush the parent would go
    // on waiting for the line.
    std::fflush(stdout);
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

// Quitting ends the application's main loop, so the process exits cleanly; it
// is checked in a child process that runs the application as the host does.
int run_quit_child() {
  // Status 2 tells an application that could not be built from one that ran and ended with 0.
  auto app = builder_with(fixture_menu()).build(kSettings, test::kFixturePage);
  if (!app) {
    std::fprintf(stderr, "%s\n", app.error().message.c_str());
    return 2;
  }
  // Added before run(), whose main loop calls it every 20 milliseconds until it finds the window
  // ready and removes itself.
  g_timeout_add(20, report_when_ready, nullptr);
  return std::move(*app).run();
}

TEST(QuitKey, EndsTheApplicationWithStatusZero) {
  GError* error = nullptr;
  // /proc/self/exe is this test program itself, wherever it was built.
  const char* argv[] = {"/proc/self/exe", kQuitChildFlag, nullptr};
  GObjectPtr<GSubprocess> child(g_subprocess_newv(argv, G_SUBPROCESS_FLAGS_STDOUT_PIPE, &error));
  ASSERT_TRUE(child) << error->message;
  // Whatever happens below, the child does not outlive the test.
  struct Reaper {
    // Declared after the child's owner, so it runs before that owner lets go of the process, also
    // when an ASSERT leaves the test early. Ending a process that has already ended does nothing.
    GSubprocess* child;
    ~Reaper() { g_subprocess_force_exit(child); }
  } reaper{child.get()};

  GObjectPtr<GDataInputStream> output(
      g_data_input_stream_new(g_subprocess_get_stdout_pipe(child.get())));
  // Carries the result from the callback to the test, which polls done while the main loop runs.
  struct Line {
    GDataInputStream* stream;
    bool done = false;
    std::string text;
  } line{output.get(), false, {}};
  // Read asynchronously, so that waiting for the child can end in a timeout instead of blocking
  // the test.
  g_data_input_stream_read_line_async(
      output.get(), G_PRIORITY_DEFAULT, nullptr,
      [](GObject*, GAsyncResult* result, gpointer data) {
        auto* line = static_cast<Line*>(data);
        // No line means that the child closed its output before it was ready; the text put in its
        // place makes the comparison below fail with that reason.
        char* text = g_data_input_stream_read_line_finish(line->stream, result, nullptr, nullptr);
        line->text = text ? text : "(end of output)";
        g_free(text);
        line->done = true;
      },
      &line);
  ASSERT_TRUE(GtkHarness::loop_until([&] { return line.done; })) << "the application did not start";
  ASSERT_EQ(line.text, "ready");

  // The child's window has the focus once it has reported ready, so this key goes to it.
  press("ctrl+q");
  bool ended = false;
  g_subprocess_wait_async(
      child.get(), nullptr,
      [](GObject*, GAsyncResult*, gpointer ended) { *static_cast<bool*>(ended) = true; }, &ended);
  ASSERT_TRUE(GtkHarness::loop_until([&] { return ended; })) << "the application did not quit";
  // An exit status only has a meaning for a process that exited by itself, so an end by a signal
  // is ruled out first.
  EXPECT_TRUE(g_subprocess_get_if_exited(child.get()));
  EXPECT_EQ(g_subprocess_get_exit_status(child.get()), 0);
}

}  // namespace

int main(int argc, char** argv) {
  // Checked before GoogleTest starts, so the child neither has its arguments parsed nor runs a
  // test.
  if (argc == 2 && std::string_view(argv[1]) == kQuitChildFlag) return run_quit_child();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
