// Opening a saved configuration from end to end in the host as it ships, on
// the packed page: a document that the wizard made, opened with Ctrl+O
// through the open panel, saved again without a change through the save
// panel, all by keyboard, and the file compared with what it held before.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "files.hpp"
#include "wizard.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace test;
using shell::Json;

// Takes documents through the wizard's opening path and checks what comes back, for good files and
// for refused ones. A round trip holds the answers for one document: a first wizard makes the
// text, a second opens it from disk and saves it over itself, and the bytes are compared. Other
// tests give the file at start instead of through the panel and expect the same status line, or
// open a file built to exhaust an XML parser. The status line is the signal that an opening has
// ended, so the tests wait for it before looking at the page.
struct RoundTrip {
  const char* name;
  const char* os;
  const char* file_name;
  Json fields;                                                // caption to text
  std::vector<std::pair<const char*, const char*>> settings;  // setting to option
};
using test::PrintTo;

// The texts hold characters that the formats must escape or encode: a backslash and a non-ASCII
// check mark in the first, angle brackets and an ampersand in the second.
const RoundTrip kRoundTrips[] = {
    {"WindowsDocument",
     "Windows",
     "global-config.tlxc",
     {{"URL / SiteTag", "https://vpn.example.com"},
      {"Profile name", "Corp VPN \u2713"},
      {"Path or https link to your .tlx file", "C:\\profiles\\corp.tlx"},
      {"Proxy hostname or IP address", "10.1.2.3"},
      {"Proxy port", "8080"}},
     {{"VPN protocol", "UDP"}, {"theme", "dark"}}},
    {"IosDocument",
     "iOS",
     "ios-app-config.plist",
     {{"Profile name", "Field <staff> & guests"},
      {"Path or https link to your .tlx file", "https://vpn.example.com/field.tlx"},
      {"Proxy hostname or IP address", "proxy.example.com"},
      {"Proxy port", "3128"}},
     {{"connect-via", "wifi"}, {"user-restrictions (lock managed settings)", "Yes"}}},
};

// The document that the wizard makes of these answers, as it would save it.
std::string made_by_the_wizard(const RoundTrip& test) {
  // This wizard ends with the function, so the host that later opens the document is a different
  // one and can know it from the file alone.
  Wizard wizard;
  wizard.enter(test.os, test.fields);
  // Entering the fields ends on the last step, so one step back reaches Settings; the wait keeps
  // the choices from being made on the wrong step.
  wizard.click("#prev");
  wizard.wait_for("document.querySelector('.dot.active').textContent === 'Settings'");
  for (const auto& [setting, option] : test.settings) wizard.choose(setting, option);
  wizard.next_to("Review & Finish");
  return wizard.review();
}

// Open and save panels are the same dialog class, so the action is what tells them apart.
bool is_open_panel(GtkWindow* window) {
  return GTK_IS_FILE_CHOOSER_DIALOG(window) &&
         gtk_file_chooser_get_action(GTK_FILE_CHOOSER(window)) == GTK_FILE_CHOOSER_ACTION_OPEN;
}

std::string current_folder(GtkWindow* chooser) {
  const shell::gtk::GCharPtr folder(gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(chooser)));
  return folder ? folder.get() : "";
}

class OpenEndToEnd : public testing::TestWithParam<RoundTrip> {};

TEST_P(OpenEndToEnd, ADocumentOpenedAndSavedAgainWithoutAChangeKeepsItsBytes) {
  const RoundTrip& test = GetParam();
  const TempFolder folder;
  // A folder that starts with nothing but the document lets the last check show whether saving
  // left another file beside it.
  const fs::path configs = folder.path() / "configs";
  fs::create_directory(configs);
  const fs::path path = configs / test.file_name;
  const std::string made = made_by_the_wizard(test);
  write_file(path, made);

  // A chosen operating system alone is no answer that opening would replace,
  // so no question comes.
  Wizard wizard;
  wizard.click(".os-option", test.os);
  wizard.wait_for("document.querySelector('.os-option.selected')?.textContent === " +
                  js_text(test.os));
  wizard.x("key", "ctrl+o");
  auto* chooser = wizard.panel(is_open_panel);
  EXPECT_EQ(gtk_window_get_transient_for(chooser), wizard.harness().gtk_window("main"));
  EXPECT_TRUE(gtk_window_get_modal(chooser));
  wizard.open_by_keyboard(chooser, path);
  wizard.wait_for("document.getElementById('status').textContent === " +
                  js_text("Opened " + std::string(test.file_name) + "."));
  wizard.review();

  chooser = wizard.create_config();
  EXPECT_EQ(current_name(chooser), test.file_name);
  EXPECT_EQ(current_folder(chooser), configs.native());
  // The watcher has to be in place before Return is pressed below, since the question comes up
  // while the save is under way. It matches a message dialog over this save panel and no other.
  const KeyForPanel replace(
      [&](GtkWindow* window) {
        return GTK_IS_MESSAGE_DIALOG(window) && gtk_window_get_transient_for(window) == chooser;
      },
      "Return");
  wizard.x("windowfocus", "--sync", x_window(chooser), "key", "Return");
  EXPECT_EQ(wizard.outcome(), "Saved to: " + path.native());
  EXPECT_TRUE(replace.answered()) << "not asked before replacing the file";

  const std::string saved = read_file(path);
  if (std::string(test.os) == "iOS") {
    // The new stamp may equal the old one when both fall within the same unit of time, hence not
    // strictly later.
    EXPECT_GE(stamp_of(saved), stamp_of(made)) << "stamped before the document was made";
    // With the old stamp put back into the saved text, the rest can be compared byte for byte.
    EXPECT_EQ(restamped(saved, stamp_of(made)), made);
  } else {
    EXPECT_EQ(saved, made);
  }
  EXPECT_EQ(names_in(configs), std::set<std::string>{test.file_name});
}

std::string step_shown(Wizard& wizard) {
  return wizard.script("return document.querySelector('.dot.active').textContent;");
}

TEST(OpenAtStart, AFileGivenAtStartOpensAsCtrlOWouldOpenIt) {
  const TempFolder folder;
  const fs::path good = folder.path() / "corp.tlxc";
  // A Windows-only setting: it opens as Windows, on Review.
  write_file(good, "{\n  \"settings\": {\n    \"enable-dco\": true\n  }\n}");
  const fs::path latin1 = folder.path() / "latin1.tlxc";
  // The lone byte 0xFC is no valid UTF-8. The fifteen characters up to the space take offsets 0 to
  // 14, the quote 15 and the B 16, which puts it at offset 17, as the message below says.
  write_file(latin1, "{\"import-url\": \"B\xFCro\"}");

  {
    Wizard wizard(good);
    wizard.wait_for("document.getElementById('status').textContent === 'Opened corp.tlxc.'");
    EXPECT_EQ(step_shown(wizard), "Review & Finish");
    EXPECT_EQ(wizard.review(), read_file(good));
  }

  std::string through_the_panel;
  {
    Wizard wizard;
    wizard.x("key", "ctrl+o");
    wizard.open_by_keyboard(wizard.panel(is_open_panel), latin1);
    wizard.wait_for("document.getElementById('status').textContent !== ''");
    through_the_panel = wizard.status();
  }
  EXPECT_EQ(through_the_panel,
            "Could not open latin1.tlxc: it is not UTF-8 text (byte 0xFC at offset 17).");
  // The first file must give the very status seen through the panel; the second does not exist, so
  // reading it fails. Both leave the wizard on its first step.
  for (const auto& [path, status] :
       {std::pair{latin1, through_the_panel},
        std::pair{folder.path() / "gone.tlxc",
                  std::string("Could not open gone.tlxc: the file could not be read: No such "
                              "file or directory (os error 2).")}}) {
    Wizard wizard(path);
    wizard.wait_for("document.getElementById('status').textContent !== ''");
    EXPECT_EQ(wizard.status(), status);
    EXPECT_EQ(step_shown(wizard), "Welcome");
  }
}

// The names appear in the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Saved, OpenEndToEnd, testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

// Ten levels of entities, each ten of the one before. The engine's own XML
// parser expands them until the web process runs out of memory; the page's
// reader refuses the declarations at once.
std::string billion_laughs() {
  std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [\n <!ENTITY lol0 \"lol\">\n";
  for (int level = 1; level <= 9; ++level) {
    std::string value;
    for (int copy = 0; copy < 10; ++copy) value += "&lol" + std::to_string(level - 1) + ";";
    text += " <!ENTITY lol" + std::to_string(level) + " \"" + value + "\">\n";
  }
  return text +
         "]>\n<plist version=\"1.0\"><dict><key>a</key><string>&lol9;</string></dict></plist>\n";
}

TEST(OpenHostileFile, ABillionLaughsPropertyListIsRefusedAtOnceAndTheTimeReported) {
  const TempFolder folder;
  const fs::path path = folder.path() / "laughs.plist";
  write_file(path, billion_laughs());
  Wizard wizard;
  wizard.x("key", "ctrl+o");
  wizard.open_by_keyboard(wizard.panel(is_open_panel), path);
  // The time runs from the panel's answer to the status line, leaving out the typing of the path.
  // It is reported and not compared with a limit of its own; a refusal that is too slow fails in
  // the wait.
  const auto closed = std::chrono::steady_clock::now();
  wizard.wait_for("document.getElementById('status').textContent === " +
                  js_text("Could not open laughs.plist: it declares entities, which a property "
                          "list does not use (line 3, column 2)."));
  const auto took =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - closed);
  RecordProperty("refused_ms", std::to_string(took.count()));
  std::printf("panel closed to refusal shown: %.1f ms\n", took.count());
  // The page still answers.
  wizard.click(".os-option", "iOS");
  wizard.wait_for("document.querySelector('.os-option.selected')?.textContent === 'iOS'");
}

}  // namespace
