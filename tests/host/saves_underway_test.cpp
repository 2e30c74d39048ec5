// Quitting while a save writes: it finishes within the quit wait, or its
// hidden file goes and the document stays as it was.
#include "saves_underway.hpp"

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
using testing::ElementsAre;

constexpr std::string_view kOld = "{\"old\": true}\n";
constexpr std::string_view kNew = "{\"new\": true}\n";

// A save whose writing waits at `gate`, on a thread of its own.
std::future<Result<void>> blocked_save(SavesUnderway& saves, const fs::path& path, Gate& gate) {
  auto save = saves.begin();
  EXPECT_TRUE(save);
  return std::async(std::launch::async, [save = std::move(save), path, &gate]() mutable {
    const auto ends_here = std::move(save);  // the save ends as the writing does
    FileCalls calls;
    calls.write = [&gate](int fd, const void* data, std::size_t size) {
      gate.wait();
      return ::write(fd, data, size);
    };
    return write_document(path, kNew, NewFile::as_umask_allows, calls, ends_here->watch());
  });
}

TEST(SavesUnderway, ASaveStillWritingAfterTheQuitWaitLeavesNoHiddenFile) {
  TempFolder folder;
  const fs::path path = folder.path() / "global-config.tlxc";
  write_file(path, kOld);
  SavesUnderway saves(50ms);  // the wait is the behaviour; the save outlasts any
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
  EXPECT_FALSE(saves.begin()) << "no save begins once quitting";
}

TEST(SavesUnderway, QuittingWaitsForASaveThatEndsMeanwhile) {
  TempFolder folder;
  const fs::path path = folder.path() / "global-config.tlxc";
  write_file(path, kOld);
  SavesUnderway saves(60s);  // far longer than the save takes once let go
  Gate gate;
  auto written = blocked_save(saves, path, gate);
  ASSERT_TRUE(gate.reached_by(1));
  auto opener = std::async(std::launch::async, [&] { gate.open(); });

  saves.shutdown();
  // The save ends as its writing returns, a moment before its future holds
  // the answer: what shutdown waited for is the document written.
  EXPECT_EQ(read_file(path), kNew) << "shutdown ended before the save";
  EXPECT_THAT(names_in(folder.path()), ElementsAre("global-config.tlxc"));
  EXPECT_TRUE(written.get());
}

}  // namespace
}  // namespace host
