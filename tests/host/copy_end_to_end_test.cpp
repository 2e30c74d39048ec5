// Copying from the Review step in the host as it ships, on the packed page:
// the copy button pressed with the X server's pointer or keyboard, and the
// text read back from the X clipboard with xclip while the application
// serves it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <expected>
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

namespace {

using namespace std::chrono_literals;
using shell::Json;
using test::Harness;

std::string js_text(std::string_view text) { return Json(text).dump(); }

// Runs a program to its end, turning the loop meanwhile, so that the
// application can answer what the program asks of it through the X server;
// what it printed, or why it failed. The output is read once the program
// has ended: what these programs print fits in the pipe.
std::expected<std::string, std::string> output_of(Harness& harness,
                                                  const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  struct Ended {
    bool done = false;
    int status = 0;
  } ended;
  GPid pid = 0;
  int output = -1;
  GError* error = nullptr;
  if (!g_spawn_async_with_pipes(
          nullptr, argv.data(), nullptr,
          static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                   G_SPAWN_STDERR_TO_DEV_NULL),
          nullptr, nullptr, &pid, nullptr, &output, nullptr, &error)) {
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
  harness.run_until([&] { return ended.done; }, 30s);
  std::string text;
  char buffer[4096];
  for (ssize_t got; ended.done && (got = ::read(output, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, got);
  }
  ::close(output);
  if (!ended.done) return std::unexpected(args[0] + " did not end");
  if (!g_spawn_check_wait_status(ended.status, nullptr)) {
    return std::unexpected(args[0] + " failed");
  }
  return text;
}

// The wizard in the host, its answers entered through the page's fields.
class Copying {
 public:
  Copying() {
    auto harness =
        Harness::start(host::make_app_builder(host::menu_hook), host::kSettings, host::kPage);
    if (!harness) throw std::runtime_error(harness.error().message);
    harness_ = std::move(*harness);
    xdotool({"windowfocus", "--sync", window_id()});
  }

  Json script(const std::string& body) {
    auto result = harness_->run_script("main", body);
    if (!result) throw std::runtime_error(result.error().message + "\nin: " + body);
    return *result;
  }

  void wait_for(const std::string& condition) {
    Json met;
    harness_->run_until([&] {
      met = harness_->run_script("main", "return Boolean(" + condition + ");").value_or(false);
      return met == true;
    });
    if (met != true) throw std::runtime_error("never came true: " + condition);
  }

  void xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    const auto done = output_of(*harness_, args);
    if (!done) throw std::runtime_error(done.error());
  }

  // Chooses the operating system and walks to Review with the page's own
  // buttons; on the way, sets each field named in `values` (caption to text)
  // on the step that shows it.
  void enter(const std::string& os, const Json& values) {
    script("[...document.querySelectorAll('.os-option')].find((b) => b.textContent === " +
           js_text(os) + ").click();");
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

  // Presses the copy button as a person does, by pointer or by keyboard.
  void press_copy(bool by_pointer) {
    if (!by_pointer) {
      script("document.querySelector('.copy-btn').focus();");
      xdotool({"key", "Return"});
      return;
    }
    const Json at = script(
        "const button = document.querySelector('.copy-btn');"
        "button.scrollIntoView({ block: 'nearest' });"
        "const box = button.getBoundingClientRect();"
        "return [box.left + box.width / 2, box.top + box.height / 2];");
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
    xdotool({"mousemove", std::to_string(left + at[0].get<int>()),
             std::to_string(top + at[1].get<int>()), "click", "1"});
  }

  std::string clipboard() {
    const auto text =
        output_of(*harness_, {"xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING"});
    if (!text) throw std::runtime_error(text.error());
    return *text;
  }

 private:
  std::string window_id() {
    return std::to_string(
        GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(harness_->window("main")))));
  }

  std::unique_ptr<Harness> harness_;
};

// The root dictionary of a property-list text: everything between the three
// header lines and the closing </plist> line.
std::string root_dictionary(const std::string& plist) {
  std::size_t start = 0;
  for (int line = 0; line < 3; ++line) start = plist.find('\n', start) + 1;
  const std::size_t end = plist.rfind("</plist>\n");
  return plist.substr(start, end - start);
}

// The modifiedWhen stamp of a text, and the text with the stamp put in its
// place.
std::string stamp_of(const std::string& text) {
  const std::string key = "<key>modifiedWhen</key>\n  <string>";
  const std::size_t at = text.find(key);
  return at == std::string::npos ? "" : text.substr(at + key.size(), 24);
}

std::string restamped(std::string text, const std::string& stamp) {
  const std::string old = stamp_of(text);
  return old.empty() ? text : text.replace(text.find(old), old.size(), stamp);
}

struct CopyCase {
  const char* name;
  const char* os;
  // The asynchronous clipboard hidden from the page, so that the copy
  // command serves.
  bool without_async_clipboard;
  bool by_pointer;
  const char* status;
};
using test::PrintTo;

class CopyEndToEnd : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyEndToEnd, TheCopiedTextArrivesOnTheXClipboard) {
  const CopyCase& test = GetParam();
  Copying wizard;
  wizard.enter(test.os, {{"URL / SiteTag", "https://vpn.example.com"},
                         {"Profile name", "\u00c9quipe \u2713 \U0001F6E1 & <EU>"},
                         {"Path or https link to your .tlx file", "C:\\profiles\\eu.tlx"},
                         {"Proxy hostname or IP address", "10.1.2.3"},
                         {"Proxy port", "8080"}});
  const std::string reviewed =
      wizard.script("return document.querySelector('pre.output').textContent;");
  // Counts the copies that the asynchronous clipboard took.
  wizard.script(test.without_async_clipboard
                    ? "Object.defineProperty(Navigator.prototype, 'clipboard', "
                      "{ configurable: true, get: () => undefined });"
                    : "window.asyncCopies = 0;"
                      "const write = navigator.clipboard.writeText.bind(navigator.clipboard);"
                      "navigator.clipboard.writeText = async (text) => {"
                      "  await write(text);"
                      "  window.asyncCopies += 1;"
                      "};");

  wizard.press_copy(test.by_pointer);
  wizard.wait_for("document.getElementById('status').textContent === " + js_text(test.status));
  const std::string copied = wizard.clipboard();
  if (std::string(test.os) == "iOS") {
    const std::string stamp = stamp_of(copied);
    EXPECT_GE(stamp, stamp_of(reviewed)) << "stamped before the review";
    EXPECT_EQ(copied, restamped(root_dictionary(reviewed), stamp));
    EXPECT_TRUE(copied.starts_with("<dict>\n") && copied.ends_with("\n</dict>\n")) << copied;
  } else {
    EXPECT_EQ(copied, reviewed);
  }
  if (!test.without_async_clipboard) {
    EXPECT_EQ(wizard.script("return window.asyncCopies;"), 1)
        << "not by the asynchronous clipboard";
  }
}

INSTANTIATE_TEST_SUITE_P(Review, CopyEndToEnd,
                         ::testing::Values(CopyCase{"IosDictionaryByPointer", "iOS", false, true,
                                                    "Copied the dictionary to the clipboard."},
                                           CopyCase{"WindowsDocumentByKeyboard", "Windows", false,
                                                    false, "Copied the document to the clipboard."},
                                           CopyCase{"MacosDocumentByTheCopyCommand", "macOS", true,
                                                    false, "Copied the document to the clipboard."},
                                           CopyCase{"IosDictionaryByTheCopyCommand", "iOS", true,
                                                    true,
                                                    "Copied the dictionary to the clipboard."}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
