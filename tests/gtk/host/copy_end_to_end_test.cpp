// Copying from the Review step in the host as it ships, on the packed page:
// the copy button pressed with the X server's pointer or keyboard, and the
// text read back from the X clipboard with xclip while the application
// serves it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "files.hpp"
#include "wizard.hpp"

namespace {

using test::js_text;
using test::restamped;
using test::stamp_of;

// The wizard in the host, with the Review step's copy button.
class Copying : public test::Wizard {
 public:
  // Presses the copy button as a person does, by pointer or by keyboard.
  void press_copy(bool by_pointer) {
    if (by_pointer) return click(".copy-btn");
    script("document.querySelector('.copy-btn').focus();");
    x("key", "Return");
  }

  std::string clipboard() {
    const auto text =
        test::run_program({"xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING"});
    if (!text) throw std::runtime_error(text.error());
    return *text;
  }
};

// The root dictionary of a property-list text: everything between the three
// header lines and the closing </plist> line.
std::string root_dictionary(const std::string& plist) {
  std::size_t start = 0;
  for (int line = 0; line < 3; ++line) start = plist.find('\n', start) + 1;
  const std::size_t end = plist.rfind("</plist>\n");
  return plist.substr(start, end - start);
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
