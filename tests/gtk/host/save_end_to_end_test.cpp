// One save from end to end in the host as it ships, on the packed page: the
// wizard walked with the pointer and the keyboard of the X server, the save
// panel answered the same way, the file checked on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files.hpp"
#include "gtk/gobject_ptr.hpp"
#include "wizard.hpp"

// Walks the wizard to a reviewed document, saves it through the GTK panel and compares the file,
// its permissions and its folder's contents with what the review showed. Questions about replacing
// a file are answered by a watcher that must exist before the save is confirmed, because they
// appear while it is under way. The tests work in temporary folders, so a listing reveals stray
// files. One test depends on permissions that root ignores; run as root, it starts itself again as
// an unprivileged user, with an environment derived from the one declared here.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace test;
using namespace std::chrono_literals;
using shell::Json;

// Checks the saved file against the reviewed text with the outside tools;
// their complaint, or "".
std::string check_document(const fs::path& saved, const std::string& reviewed) {
  // The reviewed text goes to a folder of its own, so that it does not turn up in the listing of
  // the folder that was saved to.
  const TempFolder folder;
  write_file(folder.path() / "reviewed", reviewed);
  const auto checked = run_program({"/usr/bin/python3", GCW_CHECK_DOCUMENT, saved.native(),
                                    (folder.path() / "reviewed").native()});
  return checked ? "" : checked.error();
}

// The struct keyword is needed because the function stat has the same name. When the call fails
// the test is marked as failed and the zeroed status is returned.
struct stat status_of(const fs::path& path) {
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
  // Mode 0640 differs both from the 0644 that umask 022 gives a new file and from the 0600 of one
  // holding a password, so finding it afterwards means that it was carried over.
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
  ASSERT_NE(reviewed.find("\"import-url\": \"https://vpn.example.com\""), std::string::npos)
      << reviewed;

  auto* chooser = wizard.create_config();
  EXPECT_EQ(gtk_window_get_transient_for(chooser), wizard.harness().gtk_window("main"));
  EXPECT_TRUE(gtk_window_get_modal(chooser));
  EXPECT_EQ(current_name(chooser), "global-config.tlxc");
  wizard.x("windowfocus", "--sync", x_window(chooser), "key", "Escape");
  EXPECT_EQ(wizard.outcome(), "Save cancelled.");
  // A cancelled save must leave the old content untouched, although the panel already proposed
  // this very name.
  EXPECT_EQ(read_file(path), "{\n  \"old\": true\n}");

  chooser = wizard.create_config();
  // Set up before the path is confirmed, since the question may appear at once. The chooser is
  // captured by reference and must keep pointing at this panel while the watcher lives.
  const KeyForPanel replace(
      [&](GtkWindow* window) {
        return GTK_IS_MESSAGE_DIALOG(window) && gtk_window_get_transient_for(window) == chooser;
      },
      "Return");
  wizard.save_as(chooser, path);
  EXPECT_EQ(wizard.outcome(), "Saved to: " + path.native());
  EXPECT_TRUE(replace.answered()) << "not asked before replacing the file";

  EXPECT_EQ(check_document(path, reviewed), "");
  const struct stat after = status_of(path);
  // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky:
  // 0100640 becomes 0640.
  EXPECT_EQ(after.st_mode & 07777, 0640);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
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

  EXPECT_EQ(check_document(path, reviewed), "");
  // A new file without a password gets the ordinary mode: 0666 less the umask 022 set above is
  // 0644.
  EXPECT_EQ(status_of(path).st_mode & 07777, 0644);
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"ios-app-config.plist"});
}

std::string text_of(GtkWindow* question, const char* property) {
  // g_object_get hands over a copy of the string, which the owner below frees after the returned
  // std::string has been made from it. An unset property gives "".
  gchar* text = nullptr;
  g_object_get(question, property, &text, nullptr);
  const shell::gtk::GCharPtr owned(text);
  return text ? text : "";
}

std::string current_folder(GtkWindow* chooser) {
  const shell::gtk::GCharPtr folder(gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(chooser)));
  return folder ? folder.get() : "";
}

// The replace question over `chooser`, answered with `key` once shown.
KeyForPanel replace_question(GtkWindow* chooser, const char* key) {
  // The lambda copies the chooser pointer, because the watcher outlives this function's parameters
  // and a reference to them would dangle.
  return KeyForPanel(
      [=](GtkWindow* window) {
        return GTK_IS_MESSAGE_DIALOG(window) && gtk_window_get_transient_for(window) == chooser;
      },
      key);
}

TEST(SaveEndToEnd, TheDocumentsExtensionIsAddedBeforeTheReplaceQuestionNamesTheFile) {
  const TempFolder folder;
  const fs::path existing = folder.path() / "corp-windows.tlxc";
  write_file(existing, "{\n  \"old\": true\n}");

  Wizard wizard;
  wizard.enter("Windows", {{"URL / SiteTag", "https://vpn.example.com"}});
  const std::string reviewed = wizard.review();

  auto* chooser = wizard.create_config();
  std::vector<std::string> filters;
  GSList* listed = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(chooser));
  for (auto* item = listed; item; item = item->next) {
    filters.emplace_back(gtk_file_filter_get_name(GTK_FILE_FILTER(item->data)));
  }
  // The list belongs to the caller but the filters in it belong to the panel, so the list alone is
  // freed.
  g_slist_free(listed);
  EXPECT_EQ(filters, (std::vector<std::string>{"Global config (*.tlxc)", "All files"}));
  EXPECT_STREQ(gtk_file_filter_get_name(gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(chooser))),
               "Global config (*.tlxc)");

  // Typed without its extension: the question is about the file with it.
  // Cancelled, it leaves the panel open on that name.
  std::string asked, detail;
  {
    // The texts are read inside the predicate, while the question is still open; the Escape that
    // follows closes it.
    const KeyForPanel cancel(
        [&](GtkWindow* window) {
          // Other windows are turned down before anything is read, so they cannot overwrite the
          // recorded texts.
          if (!GTK_IS_MESSAGE_DIALOG(window) || gtk_window_get_transient_for(window) != chooser) {
            return false;
          }
          asked = text_of(window, "text");
          detail = text_of(window, "secondary-text");
          return true;
        },
        "Escape");
    wizard.save_as(chooser, folder.path() / "corp-windows");
    ASSERT_TRUE(wizard.harness().run_until([&] { return cancel.answered() != nullptr; }))
        << "not asked before replacing corp-windows.tlxc";
    // Until the question is off the screen it could take the keys meant for the panel below it.
    wizard.harness().run_until([] {
      return std::ranges::none_of(GtkHarness::toplevels(), [](GtkWindow* window) {
        return GTK_IS_MESSAGE_DIALOG(window) && gtk_widget_get_mapped(GTK_WIDGET(window));
      });
    });
  }
  // The question names corp-windows.tlxc although corp-windows was typed, so the extension was
  // added before the check for an existing file. Otherwise no file would have matched and no
  // question would have come.
  EXPECT_EQ(asked,
            "A file named \u201ccorp-windows.tlxc\u201d already exists.  Do you want to "
            "replace it?");
  EXPECT_EQ(detail, "The file already exists in \u201c" + folder.path().filename().native() +
                        "\u201d.  Replacing it will overwrite its contents.");
  EXPECT_TRUE(gtk_widget_get_mapped(GTK_WIDGET(chooser)));
  EXPECT_EQ(current_name(chooser), "corp-windows.tlxc");
  EXPECT_EQ(read_file(existing), "{\n  \"old\": true\n}");

  {
    const auto replace = replace_question(chooser, "Return");
    // The name field's completion, back after the cancelled question, can
    // take a Return for itself; a person then presses Return again.
    for (int tries = 0; tries < 3 && !replace.answered(); ++tries) {
      wizard.x("windowfocus", "--sync", x_window(chooser), "key", "Return");
      wizard.harness().run_until([&] { return replace.answered() != nullptr; }, 3s);
    }
    EXPECT_EQ(wizard.outcome(), "Saved to: " + existing.native());
    EXPECT_TRUE(replace.answered());
  }
  EXPECT_EQ(read_file(existing), reviewed);

  // A new name gets the extension without a question; another extension
  // stays as typed.
  for (const auto& [typed, saved] :
       {std::pair{"fresh", "fresh.tlxc"}, std::pair{"notes.json", "notes.json"}}) {
    wizard.save_as(wizard.create_config(), folder.path() / typed);
    EXPECT_EQ(wizard.outcome(), "Saved to: " + (folder.path() / saved).native());
    EXPECT_EQ(read_file(folder.path() / saved), reviewed);
  }
  // A file named plain corp-windows or fresh would show up here if the extension had been added to
  // the shown name alone.
  EXPECT_EQ(names_in(folder.path()),
            (std::set<std::string>{"corp-windows.tlxc", "fresh.tlxc", "notes.json"}));
}

// Three runs of the wizard, each with one save panel: the second starts where
// the first saved; the third, with that folder gone, at home. Never in the
// working folder.
TEST(SaveEndToEnd, ThePanelStartsInTheFolderOfTheLastSaveAcrossRuns) {
  const TempFolder folder;
  const fs::path configs = folder.path() / "configs";
  fs::create_directory(configs);
  // A separate folder becomes the working folder, so that a panel starting there can be told from
  // one starting at home or in the last save's folder.
  const TempFolder working;
  const fs::path before = fs::current_path();
  fs::current_path(working.path());
  const std::string home = g_get_home_dir();
  ASSERT_NE(home, working.path().native());

  // The wizard ends with the call, so a later run can know the folder only from what was kept
  // outside it. The folder is read before the answer, which closes the panel.
  const auto run = [&](const std::function<void(Wizard&, GtkWindow*)>& answer) {
    Wizard wizard;
    wizard.enter("macOS", Json::object());
    auto* chooser = wizard.create_config();
    const std::string started = current_folder(chooser);
    answer(wizard, chooser);
    return started;
  };
  const auto cancel = [](Wizard& wizard, GtkWindow* chooser) {
    wizard.x("windowfocus", "--sync", x_window(chooser), "key", "Escape");
    EXPECT_EQ(wizard.outcome(), "Save cancelled.");
  };

  EXPECT_EQ(run([&](Wizard& wizard, GtkWindow* chooser) {
              wizard.save_as(chooser, configs / "global-config.tlxc");
              EXPECT_EQ(wizard.outcome(), "Saved to: " + (configs / "global-config.tlxc").native());
            }),
            home);
  EXPECT_EQ(run(cancel), configs.native());
  fs::remove_all(configs);
  EXPECT_EQ(run(cancel), home);
  // The working folder belongs to the whole process and would otherwise stay changed for the tests
  // after this one.
  fs::current_path(before);
}

TEST(SaveEndToEnd, ANewFileHoldingAProxyPasswordIsReadableByItsOwnerAlone) {
  ::umask(022);
  const TempFolder folder;
  const fs::path fresh = folder.path() / "global-config.tlxc";
  const fs::path kept = folder.path() / "kept.tlxc";
  write_file(kept, "{}");
  // The mode is set outright, so the last check compares with a known value and not with what
  // write_file happened to give.
  fs::permissions(kept, fs::perms(0644));

  Wizard wizard;
  wizard.enter("Windows",
               {{"Proxy hostname or IP address", "proxy.example.com"}, {"Password", "s3cret"}});
  ASSERT_NE(wizard.review().find("\"proxy_password\": \"s3cret\""), std::string::npos);
  wizard.save_as(wizard.create_config(), fresh);
  EXPECT_EQ(wizard.outcome(), "Saved to: " + fresh.native());
  // The umask alone would allow 0644, so 0600 shows that the save itself narrowed the mode because
  // of the password.
  EXPECT_EQ(status_of(fresh).st_mode & 07777, 0600);

  auto* chooser = wizard.create_config();
  const auto replace = replace_question(chooser, "Return");
  wizard.save_as(chooser, kept);
  EXPECT_EQ(wizard.outcome(), "Saved to: " + kept.native());
  EXPECT_EQ(status_of(kept).st_mode & 07777, 0644) << "a replaced file keeps its mode";
}

// Runs the current test again in a child process as the user nobody, with a
// home of its own; its failures come back as this test's.
void rerun_as_nobody() {
  const TempFolder home;
  // The child has to write into this home as nobody. Giving it away takes root, which is what the
  // caller has checked.
  ASSERT_EQ(::chown(home.path().c_str(), kNobody, kNobody), 0);
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(test->test_suite_name()) + "." + test->name();
  // The link is resolved here because in the child /proc/self/exe would name setpriv until the
  // test program is running.
  const std::string self = fs::read_symlink("/proc/self/exe").native();
  const std::string id = std::to_string(kNobody);
  std::vector<std::string> args = {
      "setpriv", "--reuid=" + id,         "--regid=" + id, "--clear-groups", "--",
      self,      "--gtest_filter=" + name};
  // The environment is passed on, including the display, except for HOME and the XDG variables,
  // which would lead nobody into folders of root. The loop below sets three of them again, such as
  // XDG_CACHE_HOME to the CACHE folder in the new home.
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view text(*entry);
    if (!text.starts_with("HOME=") && !text.starts_with("XDG_")) env.emplace_back(text);
  }
  env.push_back("HOME=" + home.path().native());
  for (const char* kind : {"CACHE", "CONFIG", "DATA"}) {
    env.push_back(std::string("XDG_") + kind + "_HOME=" + (home.path() / kind).native());
  }
  // These arrays point into the strings of args and env, so neither may change from here until the
  // child has been started. The closing null marks the end of each array.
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
  // The three results are owned from here on, so the early return of the assertion below frees
  // them too. The error is set when the child could not be started, and its message is read in
  // that case alone.
  const shell::gtk::GCharPtr output(out);
  const shell::gtk::GCharPtr errors(err);
  const shell::gtk::GErrorPtr failed(error);
  ASSERT_TRUE(ran) << failed->message;
  const std::string printed = std::string(output.get()) + errors.get();
  // A clean exit is not enough, since a filter that matches no test also ends with status 0. The
  // OK line proves that this test ran and passed.
  EXPECT_TRUE(g_spawn_check_wait_status(status, nullptr) &&
              printed.find("[       OK ] " + name) != std::string::npos)
      << printed;
}

TEST(SaveEndToEnd, MacosConfigInAFolderWithoutWritePermissionIsNotSaved) {
  // Permissions bind everyone but root.
  if (::geteuid() == 0) return rerun_as_nobody();
  const TempFolder folder;
  // Mode 0555 still lets the folder be entered and listed, as the check for leftovers needs, but
  // no file can be created in it.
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
  // The failed save must leave nothing behind, not even a partly written file under another name.
  EXPECT_TRUE(names_in(folder.path()).empty());
  fs::permissions(folder.path(), fs::perms(0755));
}

}  // namespace
