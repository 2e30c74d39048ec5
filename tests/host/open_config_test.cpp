/*
 * Runs host::open_config with a scripted dialog in place of a real panel. A test sets
 * dialog_.answer, sends the command through run(), and then compares the answers with the requests
 * the dialog recorded. The chosen files are real ones in a temporary folder, so the size, encoding
 * and read errors come from actual bytes on disk.
 */
#include "open_config.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "answers.hpp"
#include "document_reader.hpp"
#include "files.hpp"
#include "scripted_dialog.hpp"

namespace {

namespace fs = std::filesystem;
using shell::Json;
using testing::ElementsAre;
using testing::IsEmpty;
using namespace test;

// The bytes C3 BC are one character in UTF-8, so the text would show any damage done by a wrong
// decoding.
constexpr std::string_view kDocument = "{\n  \"import-url\": \"B\xC3\xBCro\"\n}";

class OpenConfig : public DialogCommandTest {
 protected:
  // Returns the list of answers and not just one, so that matching it against a single element
  // also catches a command that answers twice or not at all.
  std::vector<Answer> run(Json args = Json::object()) {
    return run_body("open_config", host::open_config, std::move(args));
  }
};

TEST_F(OpenConfig, OffersConfigurationDocumentsAndAnswersTheChosenFile) {
  const fs::path path = folder_.path() / "B\xC3\xBCro config.tlxc";
  // The file starts with the UTF-8 byte order mark EF BB BF, while the expected content starts at
  // the brace: the mark is dropped on reading.
  write_file(path, "\xEF\xBB\xBF" + std::string(kDocument));
  dialog_.answer = file_location(path);

  EXPECT_THAT(run(), ElementsAre(resolved({{"path", path.native()},
                                           {"name", "B\xC3\xBCro config.tlxc"},
                                           {"content", kDocument}})));
  ASSERT_EQ(dialog_.open_requests.size(), 1u);
  const auto& request = dialog_.open_requests[0];
  EXPECT_THAT(request.filters,
              ElementsAre(shell::FileFilter{"Configuration documents", {"tlxc", "plist"}},
                          shell::FileFilter{"All files", {}}));
  EXPECT_EQ(request.title, std::nullopt);
  EXPECT_EQ(request.directory, std::nullopt);
  EXPECT_EQ(request.parent_window, std::nullopt);
  EXPECT_THAT(dialog_.save_requests, IsEmpty());
}

TEST_F(OpenConfig, AnswersAPathThatIsNotUtf8WithReplacementCharacters) {
  // A lone E9 byte is not valid UTF-8, yet it is legal in a Linux file name. The file must be read
  // under its real bytes, while the answer, being JSON, carries U+FFFD (EF BF BD) in that place.
  write_file(folder_.path() / "caf\xE9.plist", "<plist/>");
  dialog_.answer = file_location(folder_.path() / "caf\xE9.plist");
  EXPECT_THAT(run(),
              ElementsAre(resolved({{"path", (folder_.path() / "caf\xEF\xBF\xBD.plist").native()},
                                    {"name", "caf\xEF\xBF\xBD.plist"},
                                    {"content", "<plist/>"}})));
}

TEST_F(OpenConfig, ReadsNoArguments) {
  const fs::path path = folder_.path() / "global-config.tlxc";
  write_file(path, kDocument);
  dialog_.answer = file_location(path);
  const Json expected = {
      {"path", path.native()}, {"name", "global-config.tlxc"}, {"content", kDocument}};
  // Null, a number, an array and an object with misleading keys must all lead to the same panel
  // and the same file.
  const Json calls[] = {nullptr,
                        42,
                        Json::array({"/etc/passwd"}),
                        {{"path", "/etc/passwd"}, {"content", 1}, {"filters", "*"}}};
  // The returned lists are dropped because answers_ gathers the answers of all four calls, which
  // are compared together afterwards.
  for (const Json& args : calls) run(args);
  EXPECT_EQ(answers_->now(), std::vector<Answer>(std::size(calls), resolved(expected)));
  ASSERT_EQ(dialog_.open_requests.size(), std::size(calls));
  for (const auto& request : dialog_.open_requests) {
    EXPECT_EQ(request.filters, dialog_.open_requests[0].filters);
    EXPECT_EQ(request.directory, std::nullopt);
  }
}

struct Outcome {
  const char* name;
  // A function and not a value, because the table is built before any test has its temporary
  // folder.
  std::function<FileAnswer(const fs::path& folder)> answer;
  Answer expected;
};

const Outcome kOutcomes[] = {
    {"cancelled", [](const fs::path&) { return FileAnswer(std::nullopt); }, resolved(nullptr)},
    {"panel_failed",
     [](const fs::path&) {
       return FileAnswer(std::unexpected(
           shell::Error{"The application quit before the open panel was answered"}));
     },
     rejected("The application quit before the open panel was answered")},
    {"not_a_local_file",
     [](const fs::path&) { return FileAnswer(shell::FileLocation("https://example.com/a.tlxc")); },
     rejected("The chosen location https://example.com/a.tlxc is not a local file")},
    {"folder",
     [](const fs::path& folder) {
       fs::create_directory(folder / "configs");
       return FileAnswer(file_location(folder / "configs"));
     },
     rejected("Could not open configs: it is a folder, not a file.")},
    {"past_the_limit",
     [](const fs::path& folder) {
       // One byte over the limit: 4 MiB is 4,194,304 bytes, so the message reports 4,194,305.
       write_file(folder / "big.tlxc", std::string(host::kDocumentLimit + 1, ' '));
       return FileAnswer(file_location(folder / "big.tlxc"));
     },
     rejected("Could not open big.tlxc: it is 4,194,305 bytes; the limit is 4 MiB.")},
    {"gone_since_chosen",
     [](const fs::path& folder) { return FileAnswer(file_location(folder / "gone.plist")); },
     rejected("Could not open gone.plist: the file could not be read: No such file or directory "
              "(os error 2).")},
    {"not_utf8",
     [](const fs::path& folder) {
       // The ten bytes {"a": "caf take offsets 0 to 9, which puts the bad byte E9 at offset 10.
       write_file(folder / "latin1.tlxc", "{\"a\": \"caf\xE9\"}");
       return FileAnswer(file_location(folder / "latin1.tlxc"));
     },
     rejected("Could not open latin1.tlxc: it is not UTF-8 text (byte 0xE9 at offset 10).")},
};

class OpenConfigOutcome : public OpenConfig, public testing::WithParamInterface<Outcome> {};

TEST_P(OpenConfigOutcome, IsAnsweredOnce) {
  // Calling the function here creates the case's file or folder before the command runs.
  dialog_.answer = GetParam().answer(folder_.path());
  EXPECT_THAT(run(), ElementsAre(GetParam().expected));
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Outcomes, OpenConfigOutcome, testing::ValuesIn(kOutcomes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenConfig, WithoutTheDialogFacilityTheCallIsRejected) {
  app_->dialog = nullptr;
  EXPECT_THAT(run(), ElementsAre(rejected("The open panel is not available")));
}

}  // namespace
