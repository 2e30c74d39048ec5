#include "save_config.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <vector>

#include "answers.hpp"
#include "files.hpp"
#include "shell/dialog.hpp"

namespace {

namespace fs = std::filesystem;
using shell::Json;
using test::rejected;
using test::resolved;
using testing::ElementsAre;
using testing::IsEmpty;
using namespace test;

using SaveAnswer = shell::Result<std::optional<shell::FileLocation>>;

// Answers every save request at once with what the test set, and keeps the
// requests.
class ScriptedDialog final : public shell::DialogFacility {
 public:
  shell::Result<void> initialise(const shell::AppHandle&) override { return {}; }
  shell::Handled handle(shell::Invocation&) override { return shell::Handled::no; }
  SaveAnswer save(shell::SaveRequest request) override {
    requests.push_back(std::move(request));
    return answer;
  }

  SaveAnswer answer = std::nullopt;
  std::vector<shell::SaveRequest> requests;
};

class NoTasks final : public shell::TaskRuntime {
 public:
  void spawn(std::move_only_function<void()>) override { ADD_FAILURE() << "no task expected"; }
};

class AppWithDialog final : public shell::detail::AppServices {
 public:
  shell::Facility* find_facility(std::string_view name) const override {
    return name == shell::DialogFacility::kName ? dialog : nullptr;
  }
  shell::TaskRuntime& runtime() override { return tasks; }

  shell::DialogFacility* dialog = nullptr;
  NoTasks tasks;
};

std::string file_uri(const fs::path& path) {
  std::string uri = "file://";
  for (const unsigned char byte : path.native()) {
    if (std::isalnum(byte) || std::string_view("/-._~").find(byte) != std::string_view::npos) {
      uri += static_cast<char>(byte);
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += {'%', kHex[byte >> 4], kHex[byte & 15]};
    }
  }
  return uri;
}

constexpr std::string_view kDocument = "{\n  \"import-url\": \"B\xC3\xBCro\"\n}";

class SaveConfig : public testing::Test {
 protected:
  SaveConfig() { app_->dialog = &dialog_; }

  std::vector<test::Answer> run(Json args = {{"content", kDocument},
                                             {"defaultName", "global-config.tlxc"}}) {
    auto invocation =
        test::invocation("save_config", answers_, shell::AppHandle(app_), std::move(args));
    host::save_config(invocation);
    return answers_->now();
  }

  TempFolder folder_;
  ScriptedDialog dialog_;
  std::shared_ptr<AppWithDialog> app_ = std::make_shared<AppWithDialog>();
  std::shared_ptr<test::Answers> answers_ = std::make_shared<test::Answers>();
};

TEST_F(SaveConfig, AsksForThePanelWithOnlyTheFileNameAndWritesTheChosenFile) {
  const fs::path path = folder_.path() / "B\xC3\xBCro config.tlxc";
  dialog_.answer = shell::FileLocation(file_uri(path));

  EXPECT_THAT(run(), ElementsAre(resolved(path.native())));
  EXPECT_EQ(read_file(path), kDocument);
  ASSERT_EQ(dialog_.requests.size(), 1u);
  const auto& request = dialog_.requests[0];
  EXPECT_EQ(request.file_name, "global-config.tlxc");
  EXPECT_EQ(request.title, std::nullopt);
  EXPECT_THAT(request.filters, IsEmpty());
  EXPECT_EQ(request.directory, std::nullopt);
  EXPECT_EQ(request.can_create_directories, std::nullopt);
  EXPECT_EQ(request.parent_window, std::nullopt);
}

TEST_F(SaveConfig, AnswersAPathThatIsNotUtf8WithReplacementCharacters) {
  dialog_.answer = shell::FileLocation(file_uri(folder_.path() / "caf\xE9.plist"));
  EXPECT_THAT(run(), ElementsAre(resolved((folder_.path() / "caf\xEF\xBF\xBD.plist").native())));
  EXPECT_EQ(read_file(folder_.path() / "caf\xE9.plist"), kDocument);
}

struct Outcome {
  const char* name;
  std::function<SaveAnswer()> answer;
  test::Answer expected;
};

const Outcome kOutcomes[] = {
    {"cancelled", [] { return SaveAnswer(std::nullopt); }, resolved(nullptr)},
    {"panel_failed",
     [] {
       return SaveAnswer(std::unexpected(
           shell::Error{"The application quit before the save panel was answered"}));
     },
     rejected("The application quit before the save panel was answered")},
    {"not_a_local_file",
     [] { return SaveAnswer(shell::FileLocation("https://example.com/global-config.tlxc")); },
     rejected("The chosen location https://example.com/global-config.tlxc is not a local file")},
    {"write_failed", [] { return SaveAnswer(shell::FileLocation("file:///dev/full")); },
     rejected("No space left on device (os error 28)")},
};

class SaveConfigOutcome : public SaveConfig, public testing::WithParamInterface<Outcome> {};

TEST_P(SaveConfigOutcome, IsAnsweredOnce) {
  dialog_.answer = GetParam().answer();
  EXPECT_THAT(run(), ElementsAre(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, SaveConfigOutcome, testing::ValuesIn(kOutcomes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveConfig, BadArgumentsAreRejectedBeforeAnyPanel) {
  EXPECT_THAT(run({{"content", 7}, {"defaultName", nullptr}}),
              ElementsAre(rejected(
                  "invalid argument \"content\" of command \"save_config\": expected a string")));
  EXPECT_THAT(dialog_.requests, IsEmpty());
}

TEST_F(SaveConfig, WithoutTheDialogFacilityTheCallIsRejected) {
  app_->dialog = nullptr;
  EXPECT_THAT(run(), ElementsAre(rejected("The save panel is not available")));
}

}  // namespace
