/*
 * Checks how a page's answers outlive the page. PageRecovery takes answers per window with keep(),
 * is told by page_ended() that a page is gone and says whether to load it again, and hands the
 * answers back once through take_restored(). When a page ends twice in quick succession it is not
 * reloaded, and its answers go to a RecoveryFile, if there is one, for the next run to offer. The
 * tests pass in a clock of their own, so the ten seconds need no waiting.
 */
#include "common/page_recovery.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "files.hpp"

namespace {

using namespace std::chrono_literals;
using shell::Json;
using shell::detail::PageRecovery;

class PageRecoveryTest : public testing::Test {
 protected:
  // No recovery file here, so nothing reaches the disk. The clock reads now_ at each call, and a
  // test moves time by adding to it.
  PageRecovery recovery_{std::nullopt, [this] { return now_; }};
  std::chrono::steady_clock::time_point now_{};
};

TEST_F(PageRecoveryTest, APageLoadedAgainAfterItEndedGetsTheLastAnswersOnce) {
  const Json first = {{"step", 1}};
  const Json last = {{"step", 3}, {"answers", {{"url", "vpn.example.com"}}}};
  EXPECT_EQ(recovery_.take_restored("main"), nullptr) << "nothing kept yet";
  ASSERT_TRUE(recovery_.keep("main", first));
  ASSERT_TRUE(recovery_.keep("main", last));
  // Answers are handed back only after page_ended(); until then a load counts as a first one, even
  // with answers kept.
  EXPECT_EQ(recovery_.take_restored("main"), nullptr) << "a first load restores nothing";

  EXPECT_TRUE(recovery_.page_ended("main").reload);
  EXPECT_EQ(recovery_.take_restored("other"), nullptr);
  // Asking for another window just before must not have used up the answers of main.
  EXPECT_EQ(recovery_.take_restored("main"), Json({{"kept", last}}));
  EXPECT_EQ(recovery_.take_restored("main"), nullptr) << "a later load of the page";
}

TEST_F(PageRecoveryTest, APageThatEndsBeforeItKeptAnythingIsReloadedWithoutAnAnswer) {
  EXPECT_TRUE(recovery_.page_ended("main").reload);
  EXPECT_EQ(recovery_.take_restored("main"), nullptr);
}

// The time counts from the latest end, not the first. The ends come at 0, 11 and 20 seconds: 11
// after the first is long enough, but 9 after the second is not, although 20 have passed since the
// first.
TEST_F(PageRecoveryTest, APageThatEndsAgainWithinTenSecondsIsNotReloaded) {
  ASSERT_TRUE(recovery_.keep("main", {{"step", 2}}));
  EXPECT_TRUE(recovery_.page_ended("main").reload);
  now_ += 11s;
  EXPECT_TRUE(recovery_.page_ended("main").reload) << "a second end long after the first";
  now_ += 9s;
  const auto end = recovery_.page_ended("main");
  EXPECT_FALSE(end.reload);
  EXPECT_FALSE(end.message.empty());
  // Another window is not held to it.
  EXPECT_TRUE(recovery_.page_ended("other").reload);
}

// Older answers are never given back as if they were the last: answers too
// large to keep, and the page saying that it cannot hand its answers over
// (null), drop them, until answers are kept again.
TEST_F(PageRecoveryTest, AnswersThatCannotBeKeptDropTheOlderOnes) {
  // As JSON text this is two bytes over the limit, because of its quotes.
  const Json too_large = std::string(PageRecovery::kMostKeptBytes, 'x');
  const struct {
    const char* what;
    Json answers;
  } cases[] = {{"too large", too_large}, {"null", nullptr}};
  for (const auto& [what, answers] : cases) {
    ASSERT_TRUE(recovery_.keep("main", {{"step", 4}}));
    const auto refused = recovery_.keep("main", answers);
    if (answers.is_null()) {
      EXPECT_TRUE(refused) << what;
    } else {
      ASSERT_FALSE(refused) << what;
      EXPECT_EQ(refused.error().message, "The answers are too large to keep");
    }
    // Puts more than ten seconds between the ends of the rounds, so that each one counts as a
    // first end and is followed by a reload.
    now_ += 11s;
    recovery_.page_ended("main");
    // Dropped answers come back as an object whose "kept" is null, which differs from the plain
    // null for a window that never kept anything.
    EXPECT_EQ(recovery_.take_restored("main"), Json({{"kept", nullptr}})) << what;
  }
  EXPECT_FALSE(recovery_.keep("main", too_large));
  // A refusal does not last: the next answers that fit are kept and given back as usual.
  ASSERT_TRUE(recovery_.keep("main", {{"step", 1}}));
  now_ += 11s;
  recovery_.page_ended("main");
  EXPECT_EQ(recovery_.take_restored("main"), Json({{"kept", {{"step", 1}}}}));
}

TEST_F(PageRecoveryTest, TheLimitHoldsForTheJsonTextOfTheAnswers) {
  // The quotes around the text make it one byte too many.
  const Json at_most = std::string(PageRecovery::kMostKeptBytes - 2, 'x');
  EXPECT_TRUE(recovery_.keep("main", at_most));
  // One byte more than above: limit - 1 letters and two quotes make limit + 1 bytes.
  EXPECT_FALSE(recovery_.keep("main", std::string(PageRecovery::kMostKeptBytes - 1, 'x')));
}

}  // namespace

namespace {

using shell::detail::RecoveryFile;

// The answers of a page that ended twice in a row go to the recovery file,
// owner-only and whole; the next run offers them to its first page, and the
// file goes once that page keeps its own.
TEST(RecoveryFileTest, ThePageEndingTwiceLeavesItsAnswersForTheNextStartAlone) {
  test::TempFolder state;
  const RecoveryFile file(state.path() / "wizard" / "recovered-answers.json");
  const Json answers = {{"step", 3}, {"answers", {{"url", "vpn.example.com"}}}};
  {
    // The first run ends with this block, so what follows can rely on the file alone.
    auto now = std::chrono::steady_clock::time_point{};
    PageRecovery run(file, [&] { return now; });
    ASSERT_TRUE(run.keep("main", answers));
    ASSERT_TRUE(run.page_ended("main").reload);
    EXPECT_EQ(run.take_restored("main"), Json({{"kept", answers}}));
    now += 9s;
    const auto end = run.page_ended("main");
    EXPECT_FALSE(end.reload);
    EXPECT_TRUE(end.message.ends_with(" Your answers were kept for the next start."))
        << end.message;
  }
  EXPECT_EQ(Json::parse(test::read_file(file.path())), answers);
  // The mask takes in the set-id and sticky bits too, so the mode must be exactly 0600, and 0700
  // for the folder.
  EXPECT_EQ(test::link_status(file.path()).st_mode & 07777, 0600);
  EXPECT_EQ(test::link_status(file.path().parent_path()).st_mode & 07777, 0700);
  // The file must be alone in its folder, with no temporary file left beside it.
  EXPECT_EQ(test::names_in(file.path().parent_path()),
            std::set<std::string>{"recovered-answers.json"});

  PageRecovery next(file);
  // lastSession tells the page that the answers come from an earlier run; a restore within the run
  // above came without it.
  EXPECT_EQ(next.take_restored("main"), Json({{"kept", answers}, {"lastSession", true}}));
  EXPECT_EQ(next.take_restored("main"), nullptr) << "offered once";
  EXPECT_TRUE(std::filesystem::exists(file.path())) << "until the page decided";
  // The new page's first kept answers settle the matter: the old file is removed, and a further
  // start finds nothing to offer.
  ASSERT_TRUE(next.keep("main", {{"step", 0}}));
  EXPECT_FALSE(std::filesystem::exists(file.path()));
  EXPECT_EQ(PageRecovery(file).take_restored("main"), nullptr);
}

// What the page hands over to be kept in memory only comes back after a
// restart within the run, counts towards the most kept, and never reaches
// the recovery file.
TEST(RecoveryFileTest, WhatIsKeptInMemoryOnlyNeverReachesTheFile) {
  test::TempFolder state;
  const RecoveryFile file(state.path() / "wizard" / "recovered-answers.json");
  const Json on_disk = {{"step", 3}, {"answers", {{"url", "vpn.example.com"}}}};
  Json answers = on_disk;
  answers[PageRecovery::kMemoryOnly] = {{"passwords", {"s3cret"}}};
  auto now = std::chrono::steady_clock::time_point{};
  PageRecovery run(file, [&] { return now; });
  Json too_large = on_disk;
  // The part on disk is small, so the refusal shows that the memory-only part counts towards the
  // limit.
  too_large[PageRecovery::kMemoryOnly] = std::string(PageRecovery::kMostKeptBytes, 'x');
  EXPECT_FALSE(run.keep("main", too_large));
  ASSERT_TRUE(run.keep("main", answers));
  ASSERT_TRUE(run.page_ended("main").reload);
  // Within the run the page gets everything back, the memory-only part included.
  EXPECT_EQ(run.take_restored("main"), Json({{"kept", answers}}));
  now += 9s;
  EXPECT_TRUE(run.page_ended("main").message.ends_with("the next start."));
  const std::string text = test::read_file(file.path());
  EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
  // Comparing the whole file shows that the memory-only key itself is left out, not just its
  // value.
  EXPECT_EQ(Json::parse(text), on_disk);
  EXPECT_EQ(PageRecovery(file).take_restored("main"),
            Json({{"kept", on_disk}, {"lastSession", true}}));
}

TEST(RecoveryFileTest, WhatTheProgramDidNotWriteIsNotOffered) {
  test::TempFolder state;
  const auto path = state.path() / "recovered-answers.json";
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"not JSON", [&] { test::write_file(path, "{\"step\": "); }},
      {"too large",
       [&] { test::write_file(path, std::string(PageRecovery::kMostKeptBytes + 1, ' ')); }},
      {"a folder", [&] { std::filesystem::create_directory(path); }},
      {"a link",
       [&] {
         // The link's target holds valid JSON, so it is the link that gets it refused, not the
         // content.
         test::write_file(state.path() / "elsewhere", "{}");
         std::filesystem::create_symlink(state.path() / "elsewhere", path);
       }},
  };
  for (const auto& [what, make] : cases) {
    // Clears whatever the last case left, be it file, folder or link. A link is removed itself,
    // and its target stays.
    std::filesystem::remove_all(path);
    make();
    EXPECT_EQ(PageRecovery(RecoveryFile(path)).take_restored("main"), nullptr) << what;
  }
}

TEST(RecoveryFileTest, AnswersThatCouldNotBeWrittenAreNotClaimed) {
  test::TempFolder state;
  // Its folder cannot be made: a file stands where it would be.
  test::write_file(state.path() / "wizard", "");
  auto now = std::chrono::steady_clock::time_point{};
  PageRecovery run(RecoveryFile(state.path() / "wizard" / "recovered-answers.json"),
                   [&] { return now; });
  ASSERT_TRUE(run.keep("main", {{"step", 1}}));
  run.page_ended("main");
  // The clock has not moved, so this second end falls within the ten seconds and the answers
  // should go to the file. As that fails, the message must not promise them for the next start.
  EXPECT_FALSE(run.page_ended("main").message.ends_with("the next start."));
}

}  // namespace
