// One save from end to end in the host as it ships, on the packed page: the
// wizard walked with the pointer and the keyboard of the X server, the save
// panel answered the same way, the file checked on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app_settings.hpp"
#include "files.hpp"
#include "gtk/gobject_ptr.hpp"
#include "harness.hpp"
#include "menu_hook.hpp"
#include "page.hpp"
#include "startup.hpp"

// Last: X11's macros (None, Status) clash with names in the headers above.
#include <gdk/gdkx.h>

// POSIX leaves this declaration to the program. rerun_as_nobody() copies its entries to build the
// child's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace test;
using shell::Json;

constexpr uid_t kNobody = 65534;  // also the group id

// A JSON string is also a valid JavaScript literal, so dump() supplies the quotes and the escapes.
// The same form serves as a quoted attribute value in the selectors below; click() then quotes the
// whole selector a second time for the script.
std::string js_text(std::string_view text) { return Json(text).dump(); }

// The window has to be realized, because there is no GdkWindow to take an X id from before that.
// The id is written in decimal, which xdotool accepts.
std::string x_window(GtkWindow* window) {
  return std::to_string(GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(window))));
}

// Runs a program to its end, turning the loop meanwhile; what it printed
// when it failed, else "".
std::string run_program(Harness& harness, const std::vector<std::string>& args) {
  // The pointers borrow from args, which outlives the spawn call, and the closing null marks the
  // end of the list.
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
  // G_SPAWN_DO_NOT_REAP_CHILD leaves the wait status for the child watch below; otherwise GLib
  // would collect the child itself and the watch could not tell how it ended.
  if (!g_spawn_async_with_pipes(
          nullptr, argv.data(), nullptr,
          static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr,
          nullptr, &pid, nullptr, &output, &errors, &error)) {
    const shell::gtk::GErrorPtr owned(error);
    return args[0] + ": " + owned->message;
  }
  g_child_watch_add(
      pid,
      [](GPid child, gint status, gpointer data) {
        *static_cast<Ended*>(data) = {true, status};
        g_spawn_close_pid(child);
      },
      &ended);
  // The host under test lives in this process, so waiting has to turn its loop: that delivers the
  // watch's callback and lets GTK handle the focus, pointer and key events that xdotool produces
  // and may itself be waiting for.
  harness.run_until([&] { return ended.done; }, 60s);
  std::string text;
  for (const int fd : {output, errors}) {
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    ::close(fd);
  }
  // Success means a normal exit with code 0. Another code, a signal or a run past the 60 seconds
  // gives a text that starts with the program's name, so the result is not empty even when the
  // program printed nothing.
  if (ended.done && g_spawn_check_wait_status(ended.status, nullptr)) return "";
  return args[0] + (ended.done ? " failed: " : " did not end: ") + text;
}

// GTK returns a newly allocated string, which the owning pointer frees. No name reads as the empty
// string.
std::string current_name(GtkWindow* chooser) {
  const shell::gtk::GCharPtr name(gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(chooser)));
  return name ? name.get() : "";
}

// Presses a key in a panel once it has been shown for a moment, from a timer
// of the main context: GTK asks before replacing a file from a loop of its
// own, nested in whatever the test was waiting for, so the test's own code
// does not run until that panel is answered.
class KeyForPanel {
 public:
  // The timer fires about every 50 ms on the default main context, which a nested GTK loop turns
  // as well.
  KeyForPanel(std::function<bool(GtkWindow*)> match, std::string key)
      : match_(std::move(match)), key_(std::move(key)), timer_(g_timeout_source_new(50)) {
    g_source_set_callback(timer_.get(), tick, this, nullptr);
    g_source_attach(timer_.get(), nullptr);
  }
  // The source carries this object's address as its callback data, so the object must stay where
  // it was built.
  KeyForPanel(const KeyForPanel&) = delete;
  KeyForPanel& operator=(const KeyForPanel&) = delete;
  // The main context holds a reference of its own to the source, so dropping ours would not stop
  // the timer. Destroying it keeps tick() from running on an object that is gone; after tick() has
  // removed the source this does nothing.
  ~KeyForPanel() { g_source_destroy(timer_.get()); }

  // The panel that got the key, once it has.
  GtkWindow* answered() const { return answered_; }

 private:
  // The first sight of a matching window starts the clock, and the key goes out on the first tick
  // at least 500 ms later. Seen at 100 ms, the panel is passed over on the ticks up to 550 ms and
  // answered at about 600 ms.
  static gboolean tick(gpointer self) {
    auto& waiting = *static_cast<KeyForPanel*>(self);
    for (auto* window : Harness::toplevels()) {
      if (!gtk_widget_get_mapped(GTK_WIDGET(window)) || !waiting.match_(window)) continue;
      const auto now = std::chrono::steady_clock::now();
      if (!waiting.shown_) waiting.shown_ = now;
      if (now - *waiting.shown_ < 500ms) return G_SOURCE_CONTINUE;
      const std::string id = x_window(window);
      const char* argv[] = {"xdotool", "windowfocus",        "--sync", id.c_str(),
                            "key",     waiting.key_.c_str(), nullptr};
      // Started without waiting: this callback runs inside the loop that has to handle the focus
      // change, so waiting here for xdotool, which itself waits because of --sync, would hold both
      // up.
      if (g_spawn_async(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr,
                        nullptr, nullptr, nullptr)) {
        waiting.answered_ = window;
      }
      // The timer ends after one attempt, whether or not the program could be started, so the key
      // is not sent to a later panel. A failed start leaves answered_ null.
      return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
  }

  std::function<bool(GtkWindow*)> match_;
  std::string key_;
  shell::gtk::GSourcePtr timer_;
  // Empty until a matching window is first seen; from then on it is the start of the 500 ms.
  std::optional<std::chrono::steady_clock::time_point> shown_;
  GtkWindow* answered_ = nullptr;
};

// The application on the packed page, driven as a person would drive it.
class Wizard {
 public:
  // Focus goes to the main window first, since typed keys go to whichever window has it. Failures
  // are thrown here and in the methods below, because a helper that returns a value cannot use
  // ASSERT; gtest reports the exception as a failure of the test.
  Wizard() {
    auto harness =
        Harness::start(host::make_app_builder(host::menu_hook), host::kSettings, host::kPage);
    if (!harness) throw std::runtime_error(harness.error().message);
    harness_ = std::move(*harness);
    x("windowfocus", "--sync", x_window(harness_->window("main")));
  }

  Harness& harness() { return *harness_; }

  // Each argument reaches xdotool as one string with no shell in between, so "Corp VPN" or a path
  // with spaces needs no quoting.
  template <class... Args>
  void x(const Args&... args) {
    const std::string failed = run_program(*harness_, {"xdotool", std::string(args)...});
    if (!failed.empty()) throw std::runtime_error(failed);
  }

  // The body is run as that of a function, so it needs a return to give a value. The exception
  // repeats the body, as the error message alone would not tell which step failed.
  Json script(const std::string& body) {
    auto result = harness_->run_script("main", body);
    if (!result) throw std::runtime_error(result.error().message + "\nin: " + body);
    return *result;
  }

  // Clicks the one element that matches `selector` (and has exactly `text`,
  // when given), scrolled into view first.
  void click(const std::string& selector, const std::string& text = {}) {
    // An empty text makes the first comparison true for each element, so the selector alone
    // decides. No match or several make the script throw, which stops the test before a click
    // lands on the wrong element.
    const Json at = script("const found = [...document.querySelectorAll(" + js_text(selector) +
                           ")].filter((e) => " + js_text(text) +
                           " === '' || e.textContent === " + js_text(text) +
                           ");\n"
                           "if (found.length !== 1) throw new Error(found.length + ' matches');\n"
                           "found[0].scrollIntoView({ block: 'nearest' });\n"
                           "const box = found[0].getBoundingClientRect();\n"
                           "return [box.left + box.width / 2, box.top + box.height / 2];");
    // The script's coordinates start at the view's corner, while xdotool wants those of the
    // screen. A widget without a window of its own shares its parent's, so its place in that
    // window is added. With an origin of (100, 50), an allocation at (0, 30) and an element
    // centred on (200, 10), the click goes to (300, 90).
    auto* view = GTK_WIDGET(harness_->web_view("main"));
    int left = 0;
    int top = 0;
    gdk_window_get_origin(gtk_widget_get_window(view), &left, &top);
    if (!gtk_widget_get_has_window(view)) {
      GtkAllocation box;
      gtk_widget_get_allocation(view, &box);
      left += box.x;
      top += box.y;
    }
    x("mousemove", std::to_string(left + at[0].get<int>()), std::to_string(top + at[1].get<int>()),
      "click", "1");
  }

  // Clicks the text field with this caption and types into it.
  void type_into(const std::string& caption, const std::string& text) {
    // The click moves the keyboard focus into the field. Typing adds to what is already there, so
    // the field has to be empty for the check below to succeed.
    click("input[aria-label=" + js_text(caption) + "]");
    x("type", "--delay", "10", text);
    // xdotool may end before the page has taken the last key. Going on earlier could move the
    // focus away while characters are still arriving.
    wait_for("document.activeElement.value === " + js_text(text));
  }

  void choose(const std::string& setting, const std::string& option) {
    const std::string row = ".opt-row[aria-label=" + js_text(setting) + "]";
    // The row narrows the search, so the same option text in another row does not count as a
    // second match.
    click(row + " .opt", option);
    wait_for("document.querySelector(" + js_text(row + " .opt.selected") +
             ")?.textContent === " + js_text(option));
  }

  void wait_for(const std::string& condition) {
    Json met;
    harness_->run_until([&] {
      // A script that fails counts as false and is tried again, so a condition may name an element
      // that is not on the page yet.
      met = harness_->run_script("main", "return Boolean(" + condition + ");").value_or(false);
      return met == true;
    });
    if (met != true) throw std::runtime_error("never came true: " + condition);
  }

  // Waiting for the new step's name keeps the next click from hitting the step that is being left.
  void next_to(const std::string& step) {
    click("#next");
    wait_for("document.querySelector('.dot.active').textContent === " + js_text(step));
  }

  std::string review() {
    wait_for("document.querySelector('.dot.active').textContent === 'Review & Finish'");
    return script("return document.querySelector('pre.output').textContent;");
  }

  // Presses "Create Config!" and returns the save panel once it takes answers.
  GtkWindow* create_config() {
    // The same button leads through the earlier steps, so its caption is what tells the last step
    // from the others.
    if (script("return document.getElementById('next').textContent;") != "Create Config!") {
      throw std::runtime_error("not on the last step");
    }
    // Taken before the click, since a fast save could change the line first. In a second attempt
    // the line may still read "Save cancelled.", and outcome() must not take that for the new
    // result.
    shown_at_press_ = status();
    click("#next");
    return panel([](GtkWindow* window) { return GTK_IS_FILE_CHOOSER_DIALOG(window); });
  }

  GtkWindow* panel(const std::function<bool(GtkWindow*)>& match) {
    auto* found = harness_->wait_for_toplevel(match);
    if (!found) throw std::runtime_error("no panel appeared");
    harness_->run_for(500ms);  // a panel ignores answers in its first moments
    return found;
  }

  // Types the whole path into the panel's name field and confirms it.
  void save_as(GtkWindow* chooser, const fs::path& path) {
    // ctrl+a selects the suggested name, so the typed path replaces it instead of being added to
    // it.
    x("windowfocus", "--sync", x_window(chooser), "key", "ctrl+a", "type", "--delay", "10",
      path.native());
    // The field takes its text in its own time; Return before that is lost.
    harness_->run_until([&] { return current_name(chooser) == path.native(); });
    x("key", "Return");
  }

  // What the status line shows once the save that was started last has
  // ended.
  std::string outcome() {
    // The end of a save is recognised by a text that is neither empty nor the one at the press, so
    // two saves in a row must end with different texts to be told apart. If the wait runs out, the
    // text last seen is returned and the caller's comparison shows it.
    std::string shown;
    harness_->run_until([&] {
      shown = status();
      return !shown.empty() && shown != shown_at_press_;
    });
    return shown;
  }

 private:
  // Unlike script(), a failed read gives the empty string instead of throwing, so that outcome()
  // goes on polling.
  std::string status() {
    return harness_->run_script("main", "return document.getElementById('status').textContent;")
        .value_or(Json(""))
        .get<std::string>();
  }

  std::unique_ptr<Harness> harness_;
  std::string shown_at_press_;
};

// Checks the saved file against the reviewed text with the outside tools;
// their complaint, or "".
std::string check_document(Harness& harness, const fs::path& saved, const std::string& reviewed) {
  // The folder with the reviewed text is removed on return, after run_program() has waited for the
  // checker.
  const TempFolder folder;
  write_file(folder.path() / "reviewed", reviewed);
  return run_program(harness, {"/usr/bin/python3", GCW_CHECK_DOCUMENT, saved.native(),
                               (folder.path() / "reviewed").native()});
}

struct stat status_of(const fs::path& path) {
  // Zeroed, so a failed stat gives defined values besides the recorded failure.
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status;
}

TEST(SaveEndToEnd, WindowsConfigCancelledThenReplacingAnExistingFile) {
  const TempFolder folder;
  const fs::path configs = folder.path() / "My Configs";
  fs::create_directory(configs);
  const fs::path path = configs / "global-config.tlxc";
  write_file(path, "{\n  \"old\": true\n}");
  // A new file under the common umask 022 would get 0644, so finding 0640 at the end shows that
  // replacing kept the mode.
  fs::permissions(path, fs::perms(0640));
  const struct stat before = status_of(path);

  Wizard wizard;
  wizard.click(".os-option", "Windows");
  wizard.wait_for("document.querySelector('.os-option.selected')?.textContent === 'Windows'");
  wizard.next_to("URL / SiteTag Import");
  wizard.type_into("URL / SiteTag", "https://vpn.example.com");
  wizard.next_to("Profile Import");
  wizard.type_into("Profile name", "Corp VPN");
  wizard.type_into("Path or https link to your .tlx file", "C:\\profiles\\corp.tlx");
  wizard.next_to("Proxy");
  wizard.next_to("Settings");
  wizard.choose("VPN protocol", "UDP");
  wizard.choose("theme", "dark");
  wizard.next_to("Review & Finish");
  const std::string reviewed = wizard.review();
  // Ties the reviewed text to what was typed, before that text serves as the measure for the saved
  // file.
  ASSERT_NE(reviewed.find("\"import-url\": \"https://vpn.example.com\""), std::string::npos)
      << reviewed;

  auto* chooser = wizard.create_config();
  EXPECT_EQ(gtk_window_get_transient_for(chooser), wizard.harness().window("main"));
  EXPECT_TRUE(gtk_window_get_modal(chooser));
  EXPECT_EQ(current_name(chooser), "global-config.tlxc");
  wizard.x("windowfocus", "--sync", x_window(chooser), "key", "Escape");
  EXPECT_EQ(wizard.outcome(), "Save cancelled.");
  EXPECT_EQ(read_file(path), "{\n  \"old\": true\n}");

  chooser = wizard.create_config();
  // Must exist before save_as(): the question can appear while that is still waiting for xdotool,
  // and then the timer is what answers it. Matching on the parent window leaves other message
  // dialogs alone.
  const KeyForPanel replace(
      [&](GtkWindow* window) {
        return GTK_IS_MESSAGE_DIALOG(window) && gtk_window_get_transient_for(window) == chooser;
      },
      "Return");
  wizard.save_as(chooser, path);
  EXPECT_EQ(wizard.outcome(), "Saved to: " + path.native());
  EXPECT_TRUE(replace.answered()) << "not asked before replacing the file";

  EXPECT_EQ(check_document(wizard.harness(), path, reviewed), "");
  const struct stat after = status_of(path);
  EXPECT_EQ(after.st_mode & 07777, 0640);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  // The folder holds the one file again, so neither attempt left a temporary or backup file beside
  // it.
  EXPECT_EQ(names_in(configs), std::set<std::string>{"global-config.tlxc"});
}

TEST(SaveEndToEnd, IosConfigIsSavedToANewFileStampedAtSaving) {
  ::umask(022);
  const TempFolder folder;
  const fs::path path = folder.path() / "ios-app-config.plist";

  Wizard wizard;
  wizard.click(".os-option", "iOS");
  wizard.wait_for("document.querySelector('.os-option.selected')?.textContent === 'iOS'");
  wizard.next_to("URL / SiteTag Import");
  wizard.next_to("Profile Import");
  // The characters <, > and & have to be escaped in the XML of a property list, so this name tests
  // that too.
  wizard.type_into("Profile name", "Field <staff> & guests");
  wizard.click(".card input[type=checkbox]");
  wizard.wait_for("document.querySelector('.card input[type=checkbox]').checked");
  wizard.next_to("Proxy");
  wizard.type_into("Proxy hostname or IP address", "proxy.example.com");
  wizard.type_into("Proxy port", "8080");
  wizard.next_to("Settings");
  wizard.choose("connect-via", "wifi");
  wizard.choose("user-restrictions (lock managed settings)", "Yes");
  wizard.next_to("Review & Finish");
  const std::string reviewed = wizard.review();

  auto* chooser = wizard.create_config();
  EXPECT_EQ(current_name(chooser), "ios-app-config.plist");
  wizard.save_as(chooser, path);
  EXPECT_EQ(wizard.outcome(), "Saved to: " + path.native());

  EXPECT_EQ(check_document(wizard.harness(), path, reviewed), "");
  // 0666 less the umask 022 set at the start is 0644.
  EXPECT_EQ(status_of(path).st_mode & 07777, 0644);
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"ios-app-config.plist"});
}

// Runs the current test again in a child process as the user nobody, with a
// home of its own; its failures come back as this test's.
void rerun_as_nobody() {
  // Lives until the child has ended, as g_spawn_sync() waits for it. The new owner is needed
  // because the folder is made by root and the child has to write there.
  const TempFolder home;
  ASSERT_EQ(::chown(home.path().c_str(), kNobody, kNobody), 0);
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(test->test_suite_name()) + "." + test->name();
  // The link gives the running binary's absolute path, whatever the name or directory it was
  // started with.
  const std::string self = fs::read_symlink("/proc/self/exe").native();
  const std::string id = std::to_string(kNobody);
  std::vector<std::string> args = {
      "setpriv", "--reuid=" + id,         "--regid=" + id, "--clear-groups", "--",
      self,      "--gtest_filter=" + name};
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view text(*entry);
    // HOME and the XDG_ variables would lead the child to root's folders. The rest, such as
    // DISPLAY, is passed on because the child needs the same X server.
    if (!text.starts_with("HOME=") && !text.starts_with("XDG_")) env.emplace_back(text);
  }
  env.push_back("HOME=" + home.path().native());
  for (const char* kind : {"CACHE", "CONFIG", "DATA"}) {
    env.push_back(std::string("XDG_") + kind + "_HOME=" + (home.path() / kind).native());
  }
  // The pointers are gathered after both lists are complete, since a growing vector moves its
  // strings and would leave earlier pointers dangling.
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);

  gchar* out = nullptr;
  gchar* err = nullptr;
  gint status = 0;
  GError* error = nullptr;
  const bool ran = g_spawn_sync(nullptr, argv.data(), envp.data(), G_SPAWN_SEARCH_PATH, nullptr,
                                nullptr, &out, &err, &status, &error);
  const shell::gtk::GCharPtr output(out);
  const shell::gtk::GCharPtr errors(err);
  const shell::gtk::GErrorPtr failed(error);
  // Has to come before the output is used: when the start fails there may be no output strings to
  // read.
  ASSERT_TRUE(ran) << failed->message;
  const std::string printed = std::string(output.get()) + errors.get();
  // A filter that matches no test also ends with code 0, so the line that reports this very test
  // as passed is required as well.
  EXPECT_TRUE(g_spawn_check_wait_status(status, nullptr) &&
              printed.find("[       OK ] " + name) != std::string::npos)
      << printed;
}

TEST(SaveEndToEnd, MacosConfigInAFolderWithoutWritePermissionIsNotSaved) {
  // Permissions bind everyone but root.
  if (::geteuid() == 0) return rerun_as_nobody();
  const TempFolder folder;
  fs::permissions(folder.path(), fs::perms(0555));
  const fs::path path = folder.path() / "global-config.tlxc";

  Wizard wizard;
  wizard.click(".os-option", "macOS");
  wizard.wait_for("document.querySelector('.os-option.selected')?.textContent === 'macOS'");
  for (const char* step :
       {"URL / SiteTag Import", "Profile Import", "Proxy", "Settings", "Review & Finish"}) {
    wizard.next_to(step);
  }
  wizard.save_as(wizard.create_config(), path);
  EXPECT_EQ(wizard.outcome(), "Error saving: Permission denied (os error 13)");
  // The refused save must not leave an empty or partial file either.
  EXPECT_TRUE(names_in(folder.path()).empty());
  fs::permissions(folder.path(), fs::perms(0755));
}

}  // namespace
