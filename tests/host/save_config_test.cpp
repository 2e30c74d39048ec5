/*
 * Runs the body of the save command against a scripted dialog and checks three things: what the
 * panel was asked for, what the caller was answered, and what is on disk. A test first sets
 * dialog_.answer, then calls run(), then reads dialog_.save_requests and the file. The folder of
 * the last save or open is kept in a state file between runs, so in the test of the starting
 * folder the order of the steps is part of what is tested.
 */
#include "save_config.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <vector>

#include <sys/stat.h>

#include "answers.hpp"
#include "files.hpp"
#include "open_config.hpp"
#include "scripted_dialog.hpp"

namespace {

namespace fs = std::filesystem;
using shell::Json;
using test::rejected;
using test::resolved;
using testing::ElementsAre;
using testing::IsEmpty;
using namespace test;

// The letter ü takes two bytes here, so a write that changed the encoding would show in the
// comparison.
constexpr std::string_view kDocument = "{\n  \"import-url\": \"B\xC3\xBCro\"\n}";

class SaveConfig : public DialogCommandTest {
 protected:
  // Returns the answers as a list, so that a test can tell a single answer from none or from two.
  // The default arguments are the fewest used here for a successful save.
  std::vector<test::Answer> run(Json args = {{"content", kDocument},
                                             {"defaultName", "global-config.tlxc"}}) {
    return run_body("save_config", host::save_config, std::move(args));
  }
};

TEST_F(SaveConfig, AsksForThePanelWithOnlyTheFileNameAndWritesTheChosenFile) {
  const fs::path path = folder_.path() / "B\xC3\xBCro config.tlxc";
  dialog_.answer = file_location(path);

  EXPECT_THAT(run(), ElementsAre(resolved(path.native())));
  EXPECT_EQ(read_file(path), kDocument);
  ASSERT_EQ(dialog_.save_requests.size(), 1u);
  const auto& request = dialog_.save_requests[0];
  EXPECT_EQ(request.file_name, "global-config.tlxc");
  // What the page did not ask for stays unset in the request instead of being filled with a
  // default.
  EXPECT_EQ(request.title, std::nullopt);
  EXPECT_THAT(request.filters, IsEmpty());
  EXPECT_EQ(request.directory, std::nullopt);
  EXPECT_EQ(request.can_create_directories, std::nullopt);
  EXPECT_EQ(request.parent_window, std::nullopt);
}

TEST_F(SaveConfig, ADefaultFolderStartsThePanelThereBesideTheName) {
  const fs::path path = folder_.path() / "global-config.tlxc";
  dialog_.answer = file_location(path);

  EXPECT_THAT(run({{"content", kDocument},
                   {"defaultName", "global-config.tlxc"},
                   {"defaultFolder", folder_.path().native()}}),
              ElementsAre(resolved(path.native())));
  ASSERT_EQ(dialog_.save_requests.size(), 1u);
  EXPECT_EQ(dialog_.save_requests[0].directory, folder_.path());
  EXPECT_EQ(dialog_.save_requests[0].file_name, "global-config.tlxc");
  EXPECT_EQ(read_file(path), kDocument);
}

TEST_F(SaveConfig, AnswersAPathThatIsNotUtf8WithReplacementCharacters) {
  // E9 alone is not valid UTF-8. The answer, being JSON text, carries EF BF BD in its place, while
  // the file on disk keeps the byte E9.
  dialog_.answer = file_location(folder_.path() / "caf\xE9.plist");
  EXPECT_THAT(run(), ElementsAre(resolved((folder_.path() / "caf\xEF\xBF\xBD.plist").native())));
  EXPECT_EQ(read_file(folder_.path() / "caf\xE9.plist"), kDocument);
}

TEST_F(SaveConfig, TheDocumentsTypeIsOfferedChosenAndAddedToANameWithoutOne) {
  for (const auto& [extension, filter] :
       {std::pair{"tlxc", "Global config (*.tlxc)"},
        std::pair{"plist", "Managed app configuration (*.plist)"}}) {
    // The panel is cancelled, as just the request matters here.
    dialog_.answer = std::nullopt;
    run({{"content", kDocument}, {"defaultName", "a"}, {"extension", extension}});
    const auto& request = dialog_.save_requests.back();
    // The document's own type comes first and "All files", with an empty list of extensions,
    // second.
    EXPECT_THAT(request.filters, ElementsAre(shell::FileFilter{filter, {extension}},
                                             shell::FileFilter{"All files", {}}));
    EXPECT_EQ(request.default_extension, extension);
  }
}

// Where each save's panel starts, after the saves and changes before it.
TEST_F(SaveConfig, ThePanelStartsInTheFolderOfTheLastSaveOrOpenWhileItExists) {
  const fs::path first = folder_.path() / "first";
  const fs::path second = folder_.path() / "second";
  fs::create_directories(first);
  fs::create_directories(second);
  const fs::path state = state_home_.path() / "global-config-wizard" / "state.json";
  // Cancels the panel, so asking where it starts saves no file and leaves the remembered folder
  // for the next step.
  const auto start_of_next_save = [&](const Json& args) {
    dialog_.answer = std::nullopt;
    run(args);
    return dialog_.save_requests.back().directory;
  };
  const Json plain = {{"content", kDocument}, {"defaultName", "a.tlxc"}};

  EXPECT_EQ(start_of_next_save(plain), std::nullopt) << "nothing remembered yet";
  dialog_.answer = file_location(first / "a.tlxc");
  run(plain);
  EXPECT_EQ(start_of_next_save(plain), first);
  // The opened document's folder, which the page gives, comes first.
  Json opened = plain;
  opened["defaultFolder"] = second.native();
  // The remembered folder is still `first` here, so this shows that the page's folder wins over
  // it.
  EXPECT_EQ(start_of_next_save(opened), second);

  // An open is remembered as a save is.
  write_file(second / "b.tlxc", "{}");
  dialog_.answer = file_location(second / "b.tlxc");
  run_body("open_config", host::open_config, Json::object());
  // The last save went to `first`, so only the open can have brought the panel to `second`.
  EXPECT_EQ(start_of_next_save(plain), second);

  fs::remove_all(second);
  // There is no falling back to `first`, the folder remembered before: one folder is kept, not a
  // history.
  EXPECT_EQ(start_of_next_save(plain), std::nullopt) << "the folder is gone";
  // In turn: empty, cut short, not an object, not a string, not an absolute path, a file where a
  // folder is needed (a.tlxc was saved above), and a valid object behind 70000 spaces, which can
  // be turned down for its size alone.
  for (const std::string& broken : std::vector<std::string>{
           "", "{", "[]", "{\"lastFolder\": 3}", "{\"lastFolder\": \"relative/folder\"}",
           "{\"lastFolder\": \"" + (first / "a.tlxc").native() + "\"}",
           std::string(70000, ' ') + "{\"lastFolder\": \"" + first.native() + "\"}"}) {
    write_file(state, broken);
    EXPECT_EQ(start_of_next_save(plain), std::nullopt) << broken.substr(0, 80);
  }
  // A state that cannot be written leaves the save as it was.
  fs::remove(state);
  // A folder in the place of the state file can neither be opened for writing nor be replaced by
  // renaming a file onto it.
  fs::create_directory(state);
  dialog_.answer = file_location(first / "c.tlxc");
  EXPECT_EQ(run(plain).back(), resolved((first / "c.tlxc").native()));
}

TEST_F(SaveConfig, ANewFileHoldingAPasswordIsForItsOwnerAlone) {
  // The mode of a new file depends on the umask: with 022 an ordinary 0666 becomes 0644. Under a
  // stricter one, such as 077, both cases would give 0600 and show no difference. The umask
  // belongs to the whole process, so it is put back at the end.
  const mode_t before = ::umask(022);
  for (const auto& [owner_only, mode] : {std::pair{true, 0600}, std::pair{false, 0644}}) {
    const fs::path path = folder_.path() / (owner_only ? "secret.tlxc" : "plain.tlxc");
    dialog_.answer = file_location(path);
    run({{"content", kDocument}, {"defaultName", "a.tlxc"}, {"ownerOnly", owner_only}});
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(mode)) << path;
  }
  ::umask(before);
}

// One way for a save to end: what the panel answers and what the caller must then be told.
struct Outcome {
  const char* name;
  std::function<FileAnswer()> answer;
  test::Answer expected;
};

const Outcome kOutcomes[] = {
    {"cancelled", [] { return FileAnswer(std::nullopt); }, resolved(nullptr)},
    {"panel_failed",
     [] {
       // The panel's own error text must reach the caller unchanged.
       return FileAnswer(std::unexpected(
           shell::Error{"The application quit before the save panel was answered"}));
     },
     rejected("The application quit before the save panel was answered")},
    {"not_a_local_file",
     [] { return FileAnswer(shell::FileLocation("https://example.com/global-config.tlxc")); },
     rejected("The chosen location https://example.com/global-config.tlxc is not a local file")},
    // Every system refuses a file inside /dev/null, which is no folder.
    {"write_failed",
     [] { return FileAnswer(shell::FileLocation("file:///dev/null/global-config.tlxc")); },
     rejected(os_error(ENOTDIR))},
};

class SaveConfigOutcome : public SaveConfig, public testing::WithParamInterface<Outcome> {};

// ElementsAre with one matcher fails on a missing answer and on a second one as well as on a wrong
// one.
TEST_P(SaveConfigOutcome, IsAnsweredOnce) {
  dialog_.answer = GetParam().answer();
  EXPECT_THAT(run(), ElementsAre(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, SaveConfigOutcome, testing::ValuesIn(kOutcomes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveConfig, BadArgumentsAreRejectedBeforeAnyPanel) {
  // Both arguments are wrong, but the rejection names just the first, "content".
  EXPECT_THAT(run({{"content", 7}, {"defaultName", nullptr}}),
              ElementsAre(rejected(
                  "invalid argument \"content\" of command \"save_config\": expected a string")));
  EXPECT_THAT(dialog_.save_requests, IsEmpty());
}

TEST_F(SaveConfig, WithoutTheDialogFacilityTheCallIsRejected) {
  // With no dialog to ask, the command must answer with an error instead of using the null
  // pointer.
  app_->dialog = nullptr;
  EXPECT_THAT(run(), ElementsAre(rejected("The save panel is not available")));
}

}  // namespace
