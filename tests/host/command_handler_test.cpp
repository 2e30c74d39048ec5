/*
 * Checks which commands the host's handler takes, what work it queues for them and what they
 * answer. The fixture's FakeApp gives the handler a HeldTasks runtime, so a taken command only
 * leaves a task behind; run_all() then runs the tasks on the test's own thread, and the answers
 * gather in a test::Answers. This lets a test look at the state between taking a command and
 * running it. Commands are answered in the order in which they were called.
 */
#include <gtest/gtest.h>

#include <vector>

#include "answers.hpp"
#include "command_handler.hpp"
#include "files.hpp"
#include "scoped_variable.hpp"

namespace {

using test::rejected;

// A runtime that keeps its tasks for the test to run.
class HeldTasks final : public shell::TaskRuntime {
 public:
  void spawn(shell::UniqueFunction<void()> task) override { tasks.push_back(std::move(task)); }
  // Moves the list out before running it, so a task that spawns another neither disturbs this loop
  // nor has the new one run before the next run_all().
  void run_all() {
    auto due = std::move(tasks);
    tasks.clear();
    for (auto& task : due) {
      task();
      task = nullptr;  // what the task held goes with it, as on a worker
    }
  }
  std::vector<shell::UniqueFunction<void()>> tasks;
};

// An application without facilities: every lookup gives null, so a command that needs a dialog has
// to stop with a rejection.
class FakeApp final : public shell::detail::AppServices {
 public:
  shell::Facility* find_facility(std::string_view) const override { return nullptr; }
  shell::TaskRuntime& runtime() override { return tasks; }
  HeldTasks tasks;
};

class CommandHandlerTest : public testing::Test {
 protected:
  // Each invocation made here answers into the shared `answers_`; tests that compare one command's
  // answers alone make their own.
  shell::Invocation call(std::string command, shell::Json args = shell::Json::object()) {
    return test::invocation(std::move(command), answers_, shell::AppHandle(app_), std::move(args));
  }
  // Drops tasks that a test left unrun while `answers_` and `app_` still exist, since letting go
  // of an unanswered command can itself produce a rejection.
  void TearDown() override { app_->tasks.tasks.clear(); }

  std::shared_ptr<test::Answers> answers_ = std::make_shared<test::Answers>();
  std::shared_ptr<FakeApp> app_ = std::make_shared<FakeApp>();
  // No file is given at start, so start_file has nothing to read in tests that use this handler.
  shell::CommandHandler handle_ = host::command_handler(std::nullopt);
};

TEST_F(CommandHandlerTest, TakesEachHostCommandByteForByteAndNothingElse) {
  std::vector<std::string_view> names;
  for (const auto& command : host::kCommands) {
    names.push_back(command.name);
    EXPECT_EQ(handle_(call(std::string(command.name))), shell::Handled::yes) << command.name;
  }
  // Pins the names and their order, so a command added to the table has to be added here too.
  EXPECT_EQ(names, (std::vector<std::string_view>{"save_config", "open_config", "start_file",
                                                  "save_outcome"}));
  // One task for each of the four commands; none has run yet.
  EXPECT_EQ(app_->tasks.tasks.size(), 4u);

  using namespace std::string_literals;
  // The names are std::string literals so that an embedded NUL counts: "save_config\0"s has 12
  // characters, while a plain C string would end after 11 and equal the real name. One entry swaps
  // the letter o for a Cyrillic one that looks the same.
  for (const auto& name : {"Save_config"s,
                           "SAVE_CONFIG"s,
                           "save_config "s,
                           " save_config"s,
                           "save_confi"s,
                           "save_config_"s,
                           "save"s,
                           ""s,
                           "save-config"s,
                           "save_config\0"s,
                           "save_c\xd0\xbenfig"s,
                           "Open_config"s,
                           "open_config "s,
                           "open_confi"s,
                           "open"s,
                           "open-config"s,
                           "open_config\0"s,
                           "dialog.open"s,
                           "start_file "s,
                           "Start_file"s,
                           "start"s,
                           "save_outcome "s,
                           "Save_outcome"s,
                           "save_outcomes"s}) {
    // A fresh record for each name, so the comparison below sees just this command's answer.
    auto answers = std::make_shared<test::Answers>();
    EXPECT_EQ(handle_(test::invocation(name, answers, shell::AppHandle(app_))), shell::Handled::no)
        << name;
    // Released unanswered (here, where no router stands behind it, its
    // responder's own rejection is all there is).
    EXPECT_EQ(answers->now(),
              (std::vector{rejected("Command " + name + " ended without an answer")}))
        << name;
  }
  // Still the four from above: no refused name queued a task.
  EXPECT_EQ(app_->tasks.tasks.size(), 4u);
}

// Arguments are not looked at when a command is taken; a wrong one is reported by the command's
// task, as the next test shows for a missing "content".
TEST_F(CommandHandlerTest, ACommandIsTakenWhateverItsArguments) {
  for (const char* name : {"save_config", "open_config", "start_file", "save_outcome"}) {
    for (const auto& args : {shell::Json(), shell::Json(42), shell::Json::object()}) {
      EXPECT_EQ(handle_(call(name, args)), shell::Handled::yes) << name << " " << args;
    }
  }
  // Four commands with three kinds of arguments each: null, a number and an empty object.
  EXPECT_EQ(app_->tasks.tasks.size(), 12u);
}

TEST_F(CommandHandlerTest, EachTaskRunsItsCommandsBody) {
  // Without a dialog facility each body stops early, with a text of its own;
  // without the record of saves, none is known.
  ASSERT_EQ(handle_(call("save_config", {{"defaultName", "global-config.tlxc"}})),
            shell::Handled::yes);
  ASSERT_EQ(handle_(call("open_config")), shell::Handled::yes);
  ASSERT_EQ(handle_(call("save_outcome")), shell::Handled::yes);
  EXPECT_TRUE(answers_->now().empty());  // nothing is answered before the tasks run
  app_->tasks.run_all();
  // The answers stand in call order, because run_all() runs the tasks in the order they were
  // spawned.
  EXPECT_EQ(answers_->now(),
            (std::vector{rejected("missing argument \"content\" of command \"save_config\""),
                         rejected("The open panel is not available"), test::resolved(nullptr)}));
}

TEST_F(CommandHandlerTest, TheFileGivenAtStartIsReadOnceLikeAnOpenedOne) {
  const test::TempFolder folder;
  // Points the state folder into the temporary one, so the test stays apart from the state of the
  // user who runs it.
  const test::ScopedVariable state_home("XDG_STATE_HOME", (folder.path() / "state").native());
  const auto path = folder.path() / "corp.tlxc";
  // The file starts with a UTF-8 byte order mark; the expected content is "{}", without those
  // three bytes.
  test::write_file(path, "\xEF\xBB\xBF{}");
  const auto missing = folder.path() / "gone.tlxc";
  struct Case {
    std::optional<std::filesystem::path> given;
    test::Answer first;
  };
  // A readable file, a missing one and none at all. A failed read uses the file up as well: the
  // second answer is null in each case.
  for (const auto& [given, first] :
       {Case{path,
             test::resolved({{"path", path.native()}, {"name", "corp.tlxc"}, {"content", "{}"}})},
        Case{missing, rejected("Could not open gone.tlxc: the file could not be read: No such "
                               "file or directory (os error 2).")},
        Case{std::nullopt, test::resolved(nullptr)}}) {
    // A handler of its own for each case, because the file given at start is handed out once per
    // handler.
    const auto handle = host::command_handler(given);
    auto answers = std::make_shared<test::Answers>();
    // Both calls are taken before any task runs, so the second must get null even though the file
    // was still unread when it was asked for.
    for (int call = 0; call < 2; ++call) {
      ASSERT_EQ(handle(test::invocation("start_file", answers, shell::AppHandle(app_))),
                shell::Handled::yes);
    }
    app_->tasks.run_all();
    // A page loaded again does not open it a second time.
    EXPECT_EQ(answers->now(), (std::vector{first, test::resolved(nullptr)}));
  }
}

TEST_F(CommandHandlerTest, DocumentsHandedOverAreReadEachOnceAfterTheOneGivenAtStart) {
  const test::TempFolder folder;
  const test::ScopedVariable state_home("XDG_STATE_HOME", (folder.path() / "state").native());
  const auto given = folder.path() / "given.tlxc";
  const auto later = folder.path() / "later.tlxc";
  test::write_file(given, "{}");
  test::write_file(later, "[]");
  // Starts with the file given at start; hand_over() adds the others behind it.
  const host::StartFile documents(given);
  documents.hand_over(shell::FileLocation::of_path(later));
  // Not a local file: it is rejected when its turn comes, yet still uses up one request.
  documents.hand_over(shell::FileLocation("sftp://host/remote.tlxc"));
  const auto handle = host::command_handler(documents);
  // Four requests for three documents, so the last one is answered with null.
  for (int page_asks = 0; page_asks < 4; ++page_asks) {
    ASSERT_EQ(handle(call("start_file")), shell::Handled::yes);
  }
  app_->tasks.run_all();
  // Builds the answer expected for a file that was read: its full path, its bare name and its
  // content.
  const auto read = [](const std::filesystem::path& path, const char* content) {
    return test::resolved(
        {{"path", path.native()}, {"name", path.filename().native()}, {"content", content}});
  };
  EXPECT_EQ(
      answers_->now(),
      (std::vector{read(given, "{}"), read(later, "[]"),
                   rejected("The chosen location sftp://host/remote.tlxc is not a local file"),
                   test::resolved(nullptr)}));
}

}  // namespace
