/*
 * Drives the host through real X input and waits for each effect by turning GTK's main loop, on
 * which the application itself runs. A page script finds an element or tests a condition, x()
 * passes arguments through xdotool() to run_program(), and the loop keeps turning while that child
 * runs, so the application can react. Panels are GTK toplevels: takes_keys() says when one is
 * ready for the keyboard. A save goes in the order create_config(), save_as(), outcome(), because
 * create_config() records the status text that outcome() compares against.
 */
#include "wizard.hpp"

#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "app_settings.hpp"
#include "menu_hook.hpp"
#include "page.hpp"
#include "startup.hpp"

// Last: X11's macros (None, Status) clash with names in the headers above.
#include <gdk/gdkx.h>

namespace test {

using namespace std::chrono_literals;
using shell::Json;

// The JSON dump adds the quotes and escapes, so a"b becomes "a\"b" and can be pasted into a script
// or, as a quoted value, into a selector.
std::string js_text(std::string_view text) { return Json(text).dump(); }

// The window must be realized and on X11: before that GTK has no GDK window to ask for an id.
std::string x_window(GtkWindow* window) {
  return std::to_string(GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(window))));
}

// Whether a panel that has just been shown acts on keys yet: keys reach its
// focused widget only once that is on the screen, and the panel's window
// with it, as the X server says (GDK takes "withdrawn" off once the server
// reports the window mapped; before that, focusing it fails). A save panel
// also shows its folder only in its own time (an open panel may show Recent,
// which is no folder).
bool takes_keys(GtkWindow* panel) {
  auto* focused = gtk_window_get_focus(panel);
  auto* window = gtk_widget_get_window(GTK_WIDGET(panel));
  // The null checks come first, since the calls after them need a widget and a window.
  const bool shown = focused != nullptr && gtk_widget_get_mapped(focused) && window != nullptr &&
                     gdk_window_is_viewable(window) &&
                     (gdk_window_get_state(window) & GDK_WINDOW_STATE_WITHDRAWN) == 0;
  if (!shown || !GTK_IS_FILE_CHOOSER(panel) ||
      gtk_file_chooser_get_action(GTK_FILE_CHOOSER(panel)) != GTK_FILE_CHOOSER_ACTION_SAVE) {
    return shown;
  }
  // Null until the save panel has loaded its folder, so the caller asks again on a later turn of
  // the loop.
  const shell::gtk::GCharPtr folder(gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(panel)));
  return folder != nullptr;
}

std::string current_name(GtkWindow* chooser) {
  const shell::gtk::GCharPtr name(gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(chooser)));
  return name ? name.get() : "";
}

// Takes the 24 characters after the first match of the key, whose line break and two-space indent
// must match exactly. The key is 34 characters long, so a match at 100 gives characters 134 to
// 157. Without the key the result is empty.
std::string stamp_of(const std::string& text) {
  const std::string key = "<key>modifiedWhen</key>\n  <string>";
  const std::size_t at = text.find(key);
  return at == std::string::npos ? "" : text.substr(at + key.size(), 24);
}

// Replaces the first occurrence of the old stamp's characters; a text without a stamp comes back
// unchanged.
std::string restamped(std::string text, const std::string& stamp) {
  const std::string old = stamp_of(text);
  return old.empty() ? text : text.replace(text.find(old), old.size(), stamp);
}

// `args` must hold at least the program's name, and argv only borrows its strings. Success means
// exit status zero; otherwise the error joins the program's name with both of its outputs,
// standard output first.
std::expected<std::string, std::string> run_program(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  struct Ended {
    bool done = false;
    int status = 0;
  } ended;
  GPid pid = 0;
  int output = -1;
  int errors = -1;
  GError* error = nullptr;
  // Without DO_NOT_REAP_CHILD GLib would collect the exit status itself, and the child watch below
  // could not report it.
  if (!g_spawn_async_with_pipes(
          nullptr, argv.data(), nullptr,
          static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr,
          nullptr, &pid, nullptr, &output, &errors, &error)) {
    const shell::gtk::GErrorPtr owned(error);
    return std::unexpected(args[0] + ": " + owned->message);
  }
  g_child_watch_add(
      pid,
      [](GPid child, gint status, gpointer data) {
        *static_cast<Ended*>(data) = {true, status};
        g_spawn_close_pid(child);
      },
      &ended);
  // The watch is a source of the main context, so `ended` changes only while this loop turns.
  GtkHarness::loop_until([&] { return ended.done; }, 60s);
  std::string printed[2];
  for (int i = 0; const int fd : {output, errors}) {
    char buffer[4096];
    // A program still running keeps its end of the pipe open and a read could block, so reading is
    // skipped then; the descriptors are closed either way.
    for (ssize_t got; ended.done && (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
      printed[i].append(buffer, got);
    }
    ::close(fd);
    ++i;
  }
  if (ended.done && g_spawn_check_wait_status(ended.status, nullptr)) return printed[0];
  return std::unexpected(args[0] + (ended.done ? " failed: " : " did not end: ") + printed[0] +
                         printed[1]);
}

// Looks for the panel every 50 ms. The source holds a bare pointer to this object, which is why
// the class cannot be copied.
KeyForPanel::KeyForPanel(std::function<bool(GtkWindow*)> match, std::string key)
    : match_(std::move(match)), key_(std::move(key)), timer_(g_timeout_source_new(50)) {
  g_source_set_callback(timer_.get(), tick, this, nullptr);
  g_source_attach(timer_.get(), nullptr);
}

// Detaches the source from its context; dropping our reference alone would leave it attached, and
// tick() would run on a destroyed object.
KeyForPanel::~KeyForPanel() { g_source_destroy(timer_.get()); }

gboolean KeyForPanel::tick(gpointer self) {
  auto& waiting = *static_cast<KeyForPanel*>(self);
  for (auto* window : GtkHarness::toplevels()) {
    if (!gtk_widget_get_mapped(GTK_WIDGET(window)) || !waiting.match_(window)) continue;
    // The panel is there but would lose the key; the next tick looks again.
    if (!takes_keys(window)) return G_SOURCE_CONTINUE;
    const std::string id = x_window(window);
    const char* argv[] = {"xdotool", "windowfocus",        "--sync", id.c_str(),
                          "key",     waiting.key_.c_str(), nullptr};
    // Started without waiting: this runs inside the loop that the panel needs to receive focus and
    // key, so blocking here would hold up both.
    if (g_spawn_async(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr,
                      nullptr, nullptr, nullptr)) {
      // Set once xdotool has started, which can be before the key arrives.
      waiting.answered_ = window;
    }
    // The timer ends even if xdotool could not start, so at most one key is sent; answered() then
    // stays null.
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

Wizard::Wizard(std::optional<std::filesystem::path> start_file) {
  auto harness = GtkHarness::start(host::make_app_builder(host::menu_hook, std::move(start_file)),
                                   host::kSettings, host::kPage);
  if (!harness) throw std::runtime_error(harness.error().message);
  harness_ = std::move(*harness);
  // xdotool's keys go to the focused window, so the main window takes the focus before any test
  // types.
  x("windowfocus", "--sync", x_window(harness_->gtk_window("main")));
}

void Wizard::xdotool(std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  const auto done = run_program(args);
  if (!done) throw std::runtime_error(done.error());
}

// The body is added to the error, so a failing test shows which script went wrong.
Json Wizard::script(const std::string& body) {
  auto result = harness_->run_script("main", body);
  if (!result) throw std::runtime_error(result.error().message + "\nin: " + body);
  return *result;
}

void Wizard::wait_for(const std::string& condition) {
  Json met;
  harness_->run_until([&] {
    // A script that fails counts as "not yet", and Boolean() lets a condition be any truthy value,
    // such as a found element.
    met = harness_->run_script("main", "return Boolean(" + condition + ");").value_or(false);
    return met == true;
  });
  // `met` starts as JSON null, so a condition that was never evaluated also ends here.
  if (met != true) throw std::runtime_error("never came true: " + condition);
}

void Wizard::click(const std::string& selector, const std::string& text) {
  // An empty `text` accepts every match of the selector; anything but one remaining element
  // throws. The result is the element's centre in the page's viewport: left 100 and width 50 give
  // 125.
  const Json at =
      script("const found = [...document.querySelectorAll(" + js_text(selector) +
             ")].filter((e) => " + js_text(text) + " === '' || e.textContent === " + js_text(text) +
             ");\n"
             "if (found.length !== 1) throw new Error(found.length + ' matches');\n"
             "found[0].scrollIntoView({ block: 'nearest' });\n"
             "const box = found[0].getBoundingClientRect();\n"
             "return [box.left + box.width / 2, box.top + box.height / 2];");
  auto* view = GTK_WIDGET(harness_->web_view("main"));
  int left = 0;
  int top = 0;
  gdk_window_get_origin(gtk_widget_get_window(view), &left, &top);
  // A widget without a window of its own draws in its parent's, so the origin found above is the
  // parent's and the widget's offset in it is still to be added.
  if (!gtk_widget_get_has_window(view)) {
    GtkAllocation box;
    gtk_widget_get_allocation(view, &box);
    left += box.x;
    top += box.y;
  }
  // Fractions are dropped: an origin of 10 and a centre of 125.5 click at 135.
  x("mousemove", std::to_string(left + at[0].get<int>()), std::to_string(top + at[1].get<int>()),
    "click", "1");
}

// The wait compares the field's whole value with `text`, so the field has to be empty beforehand.
void Wizard::type_into(const std::string& caption, const std::string& text) {
  click("input[aria-label=" + js_text(caption) + "]");
  x("type", "--delay", "10", text);
  wait_for("document.activeElement.value === " + js_text(text));
}

void Wizard::choose(const std::string& setting, const std::string& option) {
  const std::string row = ".opt-row[aria-label=" + js_text(setting) + "]";
  click(row + " .opt", option);
  wait_for("document.querySelector(" + js_text(row + " .opt.selected") +
           ")?.textContent === " + js_text(option));
}

// Works by page script, not by pointer. `values` must be a JSON object, and a caption goes into a
// single-quoted selector, so it must not contain a single quote.
void Wizard::enter(const std::string& os, const Json& values) {
  script("[...document.querySelectorAll('.os-option')].find((b) => b.textContent === " +
         js_text(os) + ").click();");
  // Next is clicked before the fields are filled, so each round fills the step it has just reached
  // and skips captions not found there. Setting a value from script fires no event, hence the
  // explicit input event that lets the page notice it.
  for (int step = 1; step <= 5; ++step) {
    script(
        "document.getElementById('next').click();"
        "for (const [caption, text] of Object.entries(" +
        values.dump() +
        ")) {"
        "  const input = document.querySelector(`input[aria-label='${caption}']`);"
        "  if (!input) continue;"
        "  input.value = text;"
        "  input.dispatchEvent(new Event('input'));"
        "}");
  }
  wait_for("document.querySelector('.dot.active').textContent === 'Review & Finish'");
}

void Wizard::next_to(const std::string& step) {
  click("#next");
  wait_for("document.querySelector('.dot.active').textContent === " + js_text(step));
}

std::string Wizard::review() {
  wait_for("document.querySelector('.dot.active').textContent === 'Review & Finish'");
  return script("return document.querySelector('pre.output').textContent;");
}

GtkWindow* Wizard::create_config() {
  // Fails at once on a wrong step, where the wait for a panel would only run out.
  if (script("return document.getElementById('next').textContent;") != "Create Config!") {
    throw std::runtime_error("not on the last step");
  }
  // Read before the click, as the save may change the status line from then on.
  shown_at_press_ = status();
  click("#next");
  return panel([](GtkWindow* window) { return GTK_IS_FILE_CHOOSER_DIALOG(window); });
}

// Waits twice: for a matching toplevel to be mapped, then for it to take keys.
GtkWindow* Wizard::panel(const std::function<bool(GtkWindow*)>& match) {
  auto* found = harness_->wait_for_toplevel(match);
  if (!found || !harness_->run_until([&] { return takes_keys(found); })) {
    throw std::runtime_error("no panel appeared that takes keys");
  }
  return found;
}

void Wizard::save_as(GtkWindow* chooser, const std::filesystem::path& path) {
  // Ctrl+A selects the proposed name, so the typed path replaces it.
  x("windowfocus", "--sync", x_window(chooser), "key", "ctrl+a", "type", "--delay", "10",
    path.native());
  // The field takes its text in its own time; Return before that is lost.
  harness_->run_until([&] { return current_name(chooser) == path.native(); });
  // In a folder with files, a Return right after the typing can go to the
  // name's completion; the panel then stays as it was, and a person presses
  // Return again. It is taken once the panel closes or asks a question.
  const auto taken = [&] {
    // A question counts only if it is a mapped message dialog that belongs to this chooser.
    return !gtk_widget_get_mapped(GTK_WIDGET(chooser)) ||
           std::ranges::any_of(GtkHarness::toplevels(), [&](GtkWindow* window) {
             return GTK_IS_MESSAGE_DIALOG(window) &&
                    gtk_window_get_transient_for(window) == chooser &&
                    gtk_widget_get_mapped(GTK_WIDGET(window));
           });
  };
  // `taken` is checked before each Return, so that a repeated one does not answer the replace
  // question. After three tries of up to 2 s each it returns without throwing.
  for (int tries = 0; tries < 3 && !taken(); ++tries) {
    x("windowfocus", "--sync", x_window(chooser), "key", "Return");
    harness_->run_until(taken, 2s);
  }
}

void Wizard::open_by_keyboard(GtkWindow* chooser, const std::filesystem::path& path) {
  // Looks up the focus anew on each call and gives null unless a realized entry has it.
  const auto location_field = [&] {
    auto* field = gtk_window_get_focus(chooser);
    return GTK_IS_ENTRY(field) && gtk_widget_get_realized(field) ? GTK_ENTRY(field) : nullptr;
  };
  // Ctrl+L shows the location field in its own time; keys typed before it
  // is realized go nowhere.
  x("windowfocus", "--sync", x_window(chooser), "key", "ctrl+l");
  if (!harness_->run_until([&] { return location_field() != nullptr; })) {
    throw std::runtime_error("the open panel showed no location field");
  }
  x("windowfocus", "--sync", x_window(chooser), "key", "ctrl+a", "type", "--delay", "10",
    path.native());
  // The field takes its text in its own time; Return before that is lost.
  harness_->run_until([&] {
    auto* field = location_field();
    return field && gtk_entry_get_text(field) == path.native();
  });
  // A Return right after the typing can go to the field's completion, which
  // waits a moment for more keys; the panel then stays open, and a person
  // presses Return again.
  const auto closed = [&] { return !gtk_widget_get_mapped(GTK_WIDGET(chooser)); };
  // Stops as soon as the panel is unmapped, so no further Return is sent to it.
  for (int tries = 0; tries < 3 && !closed(); ++tries) {
    x("windowfocus", "--sync", x_window(chooser), "key", "Return");
    harness_->run_until(closed, 2s);
  }
}

// Waits for a status that is neither empty nor the one recorded at the press. When the time runs
// out, it returns the last text read, so the caller's comparison fails with it.
std::string Wizard::outcome() {
  std::string shown;
  harness_->run_until([&] {
    shown = status();
    return !shown.empty() && shown != shown_at_press_;
  });
  return shown;
}

// Gives an empty text when the script fails, which outcome() takes as "nothing yet".
std::string Wizard::status() {
  return harness_->run_script("main", "return document.getElementById('status').textContent;")
      .value_or(Json(""))
      .get<std::string>();
}

}  // namespace test
