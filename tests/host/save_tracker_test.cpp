// The record of each window's saves, apart from the commands: how each one
// ended, and quitting while one writes, which finishes within the quit wait,
// or its hidden file goes and the document stays as it was.
#include "save_tracker.hpp"

#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "document_writer.hpp"
#include "files.hpp"
#include "gate.hpp"

namespace host {
namespace {

namespace fs = std::filesystem;
using namespace test;
using namespace std::chrono_literals;
using shell::Json;
using testing::ElementsAre;

constexpr std::string_view kOld = "{\"old\": true}\n";
constexpr std::string_view kNew = "{\"new\": true}\n";

TEST(SaveTracker, EachWindowHasItsOwnLastSaveWhoseFirstWordHolds) {
  SaveTracker saves;
  {
    auto save = saves.begin("main");
    save.answered("/home/ops/a.tlxc");
    save.refused("later");
  }
  saves.begin("other").answered(nullptr);
  EXPECT_EQ(saves.last("main"), Json({{"answer", "/home/ops/a.tlxc"}}));
  EXPECT_EQ(saves.last("other"), Json({{"answer", nullptr}}));
  EXPECT_EQ(saves.last("third"), Json(nullptr));
}

TEST(SaveTracker, ASaveThatGoesUntoldEndsInAnError) {
  SaveTracker saves;
  { const auto save = saves.begin("main"); }
  EXPECT_EQ(saves.last("main"), Json({{"error", SaveTracker::kEndedUntold}}));
}

// A page loaded again asks about the save begun before it, though its
// question may be taken up only after a later save began and ended.
TEST(SaveTracker, AQuestionIsAboutTheFirstSaveUnderWayElseTheOneThatEndedLast) {
  SaveTracker saves;
  auto first = saves.begin("main");
  saves.begin("main").refused("Another dialog is already open.");
  auto asked = std::async(std::launch::async, [&] { return saves.last("main"); });
  first.answered("/home/ops/a.tlxc");
  EXPECT_EQ(asked.get(), Json({{"answer", "/home/ops/a.tlxc"}}));
  EXPECT_EQ(saves.last("main"), Json({{"answer", "/home/ops/a.tlxc"}}));
}

TEST(SaveTracker, QuittingAnswersAQuestionWaitingForASaveUnderWay) {
  SaveTracker saves(60s);  // a save that is not writing holds up no quit
  const auto save = saves.begin("main");
  auto last = std::async(std::launch::async, [&] { return saves.last("main"); });
  saves.shutdown();
  const auto answer = last.get();
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error().message, SaveTracker::kQuitting);
}

// A save whose writing waits at `gate`, on a thread of its own.
std::future<Result<void>> blocked_save(SaveTracker& saves, const fs::path& path, Gate& gate) {
  auto save = saves.begin("main");
  auto writing = save.start_writing();
  EXPECT_TRUE(writing);
  return std::async(std::launch::async, [writing = std::move(writing), path, &gate]() mutable {
    const auto ends_here = std::move(writing);  // the writing ends as the write does
    FileCalls calls;
    calls.write = [&gate](int fd, const void* data, std::size_t size) {
      gate.wait();
      return ::write(fd, data, size);
    };
    return write_document(path, kNew, NewFile::as_umask_allows, calls, ends_here->watch());
  });
}

TEST(SaveTracker, ASaveStillWritingAfterTheQuitWaitLeavesNoHiddenFile) {
  TempFolder folder;
  const fs::path path = folder.path() / "global-config.tlxc";
  write_file(path, kOld);
  SaveTracker saves(50ms);  // the wait is the behaviour; the save outlasts any
  Gate gate;
  auto written = blocked_save(saves, path, gate);
  ASSERT_TRUE(gate.reached_by(1));
  EXPECT_EQ(names_in(folder.path()).size(), 2u) << "the hidden file beside the document";

  saves.shutdown();
  EXPECT_THAT(names_in(folder.path()), ElementsAre("global-config.tlxc"));
  gate.open();
  EXPECT_FALSE(written.get());
  EXPECT_EQ(read_file(path), kOld);
  EXPECT_THAT(names_in(folder.path()), ElementsAre("global-config.tlxc"));
  EXPECT_FALSE(saves.begin("main").start_writing()) << "no writing begins once quitting";
}

TEST(SaveTracker, QuittingWaitsForASaveThatEndsMeanwhile) {
  TempFolder folder;
  const fs::path path = folder.path() / "global-config.tlxc";
  write_file(path, kOld);
  SaveTracker saves(60s);  // far longer than the save takes once let go
  Gate gate;
  auto written = blocked_save(saves, path, gate);
  ASSERT_TRUE(gate.reached_by(1));
  auto opener = std::async(std::launch::async, [&] { gate.open(); });

  saves.shutdown();
  // The writing ends as its write returns, a moment before its future holds
  // the answer: what shutdown waited for is the document written.
  EXPECT_EQ(read_file(path), kNew) << "shutdown ended before the save";
  EXPECT_THAT(names_in(folder.path()), ElementsAre("global-config.tlxc"));
  EXPECT_TRUE(written.get());
}

}  // namespace
}  // namespace host
