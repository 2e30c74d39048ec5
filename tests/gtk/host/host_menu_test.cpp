// The shipped host's menu bar in its own window on the packed wizard page, on
// a private X server with a window manager. Keys and clicks go through the X
// server, as a person's would.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "gtk_harness.hpp"
#include "host_harness.hpp"
#include "menu_hook.hpp"
#include "page.hpp"
#include "shown_widgets.hpp"
#include "x_input.hpp"

namespace {

using shell::Json;
using test::GtkHarness;
using namespace std::chrono_literals;

// The application name expected in the menu titles, in the About dialog and from GLib itself. The
// literal labels in the tests below spell it out again, so a change here has to be made there too.
constexpr char kName[] = "Tunnelix Global Config Wizard";

// Where a point of `widget` is on the screen.
std::pair<int, int> on_screen(GtkWidget* widget, int x, int y) {
  // For an item of an open menu this is the popup's own window, not the main one, so the same sum
  // serves the menu bar, its submenus and the web view.
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
  int in_toplevel_x = 0;
  int in_toplevel_y = 0;
  gtk_widget_translate_coordinates(widget, toplevel, x, y, &in_toplevel_x, &in_toplevel_y);
  int origin_x = 0;
  int origin_y = 0;
  // The widget's window must be realized by now, since the origin is read from its GdkWindow. With
  // an origin of (100, 50) and a point at (30, 10) in the toplevel, the result is (130, 60).
  gdk_window_get_origin(gtk_widget_get_window(toplevel), &origin_x, &origin_y);
  return {origin_x + in_toplevel_x, origin_y + in_toplevel_y};
}

// Presses at the centre of the allocation, so the widget must already be laid out and on the
// screen. A submenu's item is neither until its menu has been opened.
void click_widget(GtkWidget* widget) {
  const auto [x, y] = on_screen(widget, gtk_widget_get_allocated_width(widget) / 2,
                                gtk_widget_get_allocated_height(widget) / 2);
  test::click_at(x, y);
}

// Reads the About record straight from the host's menu hook, so that the dialog can be compared
// with its source. It relies on About being the first entry of the first submenu, and gives an
// empty record when anything on that path is absent.
shell::menu::AboutRecord hook_about_record() {
  auto menu = host::menu_hook(shell::AppHandle(nullptr));
  EXPECT_TRUE(menu) << menu.error().message;
  if (!menu || menu->submenus.empty() || menu->submenus[0].entries.empty()) return {};
  const auto* about = std::get_if<shell::menu::Item>(&menu->submenus[0].entries[0]);
  return about && about->about ? *about->about : shell::menu::AboutRecord{};
}

// The items of the bar's submenus that cannot be chosen.
std::vector<std::string> disabled_items(GtkWidget* bar) {
  // Collects titles of the bar as well as items one level below them. An empty result therefore
  // means that the whole bar can be used.
  std::vector<std::string> disabled;
  for (GtkWidget* title : test::children(bar)) {
    if (!gtk_widget_is_sensitive(title)) disabled.push_back(test::shown_item(title));
    GtkWidget* menu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(title));
    if (!menu) continue;
    for (GtkWidget* item : test::children(menu)) {
      // Separators are passed over because they are never there to be chosen, whatever their
      // sensitivity.
      if (!GTK_IS_SEPARATOR_MENU_ITEM(item) && !gtk_widget_is_sensitive(item)) {
        disabled.push_back(test::shown_item(item));
      }
    }
  }
  return disabled;
}

bool contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::ranges::find(texts, text) != texts.end();
}

class WizardMenu : public testing::Test {
 protected:
  void SetUp() override {
    harness_ = test::start_host<GtkHarness>({.page = &host::kPage});
    ASSERT_TRUE(harness_);
    window_ = harness_->gtk_window("main");
    ASSERT_TRUE(window_);
    // Key presses go through the X server to whichever window has the focus, so no test may start
    // before this one is active. A fatal failure in SetUp keeps the test body from running.
    ASSERT_TRUE(harness_->run_until([&] { return gtk_window_is_active(window_); }))
        << "the window has no focus";
    menu_bar_ = test::find_widget(GTK_WIDGET(window_), GTK_TYPE_MENU_BAR);
    ASSERT_TRUE(menu_bar_);
  }

  // What the page's script `body` (a function body) returns.
  Json script(const std::string& body) {
    auto result = harness_->run_script("main", body);
    EXPECT_TRUE(result) << body << ": " << result.error().message;
    // A script that failed has already marked the test as failed above. The null value returned
    // lets the caller carry on without reading a missing result.
    return result ? *result : Json();
  }

  // Waits for the page's `condition` (an expression) to hold.
  bool page_until(const std::string& condition) {
    const auto deadline = std::chrono::steady_clock::now() + test::kTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
      // Boolean() lets a bare element lookup serve as a condition: null becomes false and a found
      // element true. The expression must not throw while it is still unmet, because script()
      // records each error as a test failure, so wait for an element before asking for its value.
      if (script("return Boolean(" + condition + ");") == Json(true)) return true;
      harness_->run_for(50ms);
    }
    return false;
  }

  // Clicks the middle of the page's element that `element` (an expression)
  // yields.
  void click(const std::string& element) {
    // The box is relative to the viewport, which matches offsets within the web view as long as a
    // CSS pixel equals a widget unit. A box at x 100 with width 40 gives 120.
    const Json middle = script("const box = (" + element +
                               ").getBoundingClientRect();"
                               "return [box.x + box.width / 2, box.y + box.height / 2];");
    // Leaves only this helper on failure, not the test that called it.
    ASSERT_TRUE(middle.is_array()) << element;
    const auto [x, y] = on_screen(GTK_WIDGET(harness_->web_view("main")), middle[0].get<int>(),
                                  middle[1].get<int>());
    test::click_at(x, y);
  }

  std::unique_ptr<GtkHarness> harness_;
  // Both widget pointers are borrowed from the harness's window and are not released here.
  GtkWindow* window_ = nullptr;
  GtkWidget* menu_bar_ = nullptr;
};

TEST_F(WizardMenu, ShowsTheStandardItemsNamedAfterTheRunningApplication) {
  EXPECT_STREQ(g_get_application_name(), kName);
  EXPECT_TRUE(gtk_widget_get_mapped(menu_bar_));
  const std::vector<test::ShownSubmenu> expected = {
      {kName,
       {"About Tunnelix Global Config Wizard", "-", "Hide Tunnelix Global Config Wizard\tCtrl+H",
        "-", "Quit Tunnelix Global Config Wizard\tCtrl+Q"}},
      {"File", {"Open\u2026\tCtrl+O", "Save\u2026\tCtrl+S", "-", "Start Over\tCtrl+N"}},
      {"Edit",
       {"Undo\tCtrl+Z", "Redo\tShift+Ctrl+Z", "-", "Cut\tCtrl+X", "Copy\tCtrl+C", "Paste\tCtrl+V",
        "Select All\tCtrl+A"}},
      {"Window", {"Minimize\tCtrl+M", "Close Window\tCtrl+W"}},
  };
  // Compares titles, items, separators and shortcuts in their order, so adding or moving a menu
  // entry means editing the list above.
  EXPECT_EQ(test::shown_menu_bar(menu_bar_), expected);
  EXPECT_EQ(disabled_items(menu_bar_), std::vector<std::string>{});
}

TEST_F(WizardMenu, CopyAndPasteKeysCarryTextFromOneWizardFieldToAnother) {
  const std::string url = "vpn.example.com/corp";
  const std::string url_field = R"(document.querySelector('input[aria-label="URL / SiteTag"]'))";
  const std::string path_field =
      R"(document.querySelector('input[aria-label="Path or https link to your .tlx file"]'))";
  // Puts a known other text on the clipboard first, so that finding the URL there later proves
  // that Ctrl+C put it there.
  gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "before", -1);

  click("[...document.querySelectorAll('.os-option')].find((b) => b.textContent === 'Windows')");
  // A click on a disabled button does nothing, so the test waits until the choice of system has
  // taken effect.
  ASSERT_TRUE(page_until("!document.getElementById('next').disabled"));
  click("document.getElementById('next')");
  ASSERT_TRUE(page_until(url_field));
  click(url_field);
  ASSERT_TRUE(page_until("document.activeElement === " + url_field));
  test::type_text(url);
  // dump() quotes and escapes the text, which makes it a string literal within the page's
  // expression.
  ASSERT_TRUE(page_until(url_field + ".value === " + Json(url).dump()));

  test::press("ctrl+a");
  test::press("ctrl+c");
  // The copy does not finish with the key press, so the clipboard is polled. Moving on earlier
  // could paste the old text.
  ASSERT_TRUE(harness_->run_until([&] { return test::clipboard_text() == url; }))
      << test::clipboard_text();

  click("document.getElementById('next')");
  ASSERT_TRUE(page_until(path_field));
  click(path_field);
  ASSERT_TRUE(page_until("document.activeElement === " + path_field));
  test::press("ctrl+v");
  EXPECT_TRUE(page_until(path_field + ".value === " + Json(url).dump()))
      << script("return " + path_field + ".value;");
}

TEST_F(WizardMenu, AboutFromTheMenuBarShowsTheRecordModalToTheWindow) {
  GtkWidget* application_title = test::children(menu_bar_).at(0);
  GtkWidget* application_menu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(application_title));
  ASSERT_TRUE(application_menu);
  click_widget(application_title);
  // The submenu's items have a place on the screen only once the popup is mapped, so About cannot
  // be clicked before this.
  ASSERT_TRUE(harness_->run_until([&] { return gtk_widget_get_mapped(application_menu); }));
  GtkWidget* about = test::children(application_menu).at(0);
  ASSERT_EQ(test::shown_item(about), "About Tunnelix Global Config Wizard");
  click_widget(about);

  GtkWindow* dialog =
      harness_->wait_for_toplevel([](GtkWindow* w) { return GTK_IS_ABOUT_DIALOG(w); });
  ASSERT_TRUE(dialog);
  // Modal and transient together tie the dialog to the wizard's window: it blocks input there and
  // belongs to that window rather than standing alone.
  EXPECT_TRUE(gtk_window_get_modal(dialog));
  EXPECT_EQ(gtk_window_get_transient_for(dialog), window_);
  const auto record = hook_about_record();
  const auto texts = test::shown_texts(GTK_WIDGET(dialog));
  for (const std::string& text :
       {std::string(kName), std::string("0.1.0"), record.copyright.value_or("(no copyright)"),
        record.credits.value_or("(no credits)")}) {
    EXPECT_TRUE(contains(texts, text)) << text;
  }
  EXPECT_TRUE(record.credits.value_or("").starts_with("Feedback: "));
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

}  // namespace
