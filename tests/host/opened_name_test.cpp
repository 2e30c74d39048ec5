// A document whose path is not UTF-8: the page is told it as text with the
// bytes replaced, and Save proposes the document itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "fake_harness.hpp"
#include "files.hpp"
#include "host_harness.hpp"
#include "scoped_variable.hpp"

namespace {

namespace fs = std::filesystem;
using shell::Json;
using test::FakeHarness;
using test::resolved;

// One document by the raw bytes of its folder and file names; `name` labels the test.
struct NameCase {
  const char* name;
  const char* folder;
  const char* file;
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of a byte dump
// of the struct.
void PrintTo(const NameCase& test, std::ostream* out) { *out << test.name; }

// A lone E9 or F4 opens a longer UTF-8 sequence that the next letter does not continue, so those
// names are not valid text. The last case is valid UTF-8 and must go the same way unchanged.
const NameCase kNameCases[] = {
    {"file_name", "configs", "caf\xE9.tlxc"},
    {"folder_name", "d\xE9p\xF4t", "global-config.tlxc"},
    {"both", "d\xE9p\xF4t", "caf\xE9.tlxc"},
    {"utf8", "B\xC3\xBCro", "caf\xC3\xA9.tlxc"},
};

class OpenedName : public testing::TestWithParam<NameCase> {
 protected:
  void SetUp() override {
    harness_ = test::start_host<FakeHarness>();
    ASSERT_TRUE(harness_);
  }

  // The order matters: the variable takes its value from the folder, and both exist before SetUp
  // starts the host, so what the host remembers goes into a temporary folder.
  test::TempFolder state_home_;
  test::ScopedVariable state_variable_{"XDG_STATE_HOME", state_home_.path().native()};
  const test::TempFolder root_;
  std::unique_ptr<FakeHarness> harness_;
};

TEST_P(OpenedName, SaveProposesTheOpenedFileItselfAndReplacesIt) {
  const fs::path folder = root_.path() / GetParam().folder;
  const fs::path document = folder / GetParam().file;
  fs::create_directory(folder);
  test::write_file(document, "{}");

  const auto opened = harness_->invoke("open_config");
  ASSERT_TRUE(harness_->wait_for_panel());
  ASSERT_TRUE(
      harness_->platform().answer_file_panel(shell::FileLocation("file://" + document.native())));
  const auto answer = harness_->answer_of(opened);
  ASSERT_TRUE(answer && answer->resolved) << *answer;
  // What the page sends back: the folder of the path it was told, and the name.
  const std::string told = answer->value["path"];
  // In the cases that are not UTF-8, the name or folder sent back holds replacement characters and
  // names nothing on disk. The host has to lead it back to the document it opened.
  const Json args = {{"content", "{\"new\": true}"},
                     {"defaultName", answer->value["name"]},
                     {"defaultFolder", told.substr(0, told.rfind('/'))}};

  const auto saved = harness_->invoke("save_config", args);
  const auto panel = harness_->wait_for_panel();
  ASSERT_TRUE(panel);
  // Compared with the original bytes, not with the text that the page was told.
  EXPECT_EQ(panel->save.directory, folder);
  EXPECT_EQ(panel->save.file_name, GetParam().file);
  ASSERT_TRUE(harness_->platform().answer_file_panel(
      shell::FileLocation("file://" + (*panel->save.directory / *panel->save.file_name).native())));
  // The page is told the same text as at the open, so it can go on treating both as one document.
  EXPECT_EQ(harness_->answer_of(saved), resolved(told));
  EXPECT_EQ(test::read_file(document), "{\"new\": true}");
  // A second entry would mean that the save went to a new file, named with replacement characters,
  // beside the document.
  EXPECT_EQ(test::names_in(folder).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Names, OpenedName, testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
