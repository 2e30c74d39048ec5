// The state file that keeps the folder of the last document.
#include "last_folder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "files.hpp"
#include "product.hpp"
#include "scoped_variable.hpp"

namespace host {
namespace {

namespace fs = std::filesystem;
using namespace test;
using namespace std::chrono_literals;

mode_t mode_of(const fs::path& path) { return link_status(path).st_mode & 07777; }

#if !defined(__APPLE__)
// Each way of naming the state folder, and the folders that a save makes.
TEST(StateFolder, IsNamedByTheProductAndMadeForItsUserAlone) {
  TempFolder home;
  const mode_t umask_before = ::umask(022);
  struct Case {
    const char* name;
    std::optional<std::string> state_home;
    fs::path expected_base;
    fs::path first_made;  // the outermost folder that the save makes
  };
  const Case cases[] = {
      {"xdg_state_home", (home.path() / "xdg" / "state").native(), home.path() / "xdg" / "state",
       home.path() / "xdg"},
      {"home_without_xdg", std::nullopt, home.path() / ".local" / "state", home.path() / ".local"},
      {"relative_xdg_state_home", "relative/state", home.path() / ".local" / "state",
       home.path() / ".local"},
  };
  for (const auto& test : cases) {
    fs::remove_all(home.path() / "xdg");
    fs::remove_all(home.path() / ".local");
    const ScopedVariable home_variable("HOME", home.path().native());
    const ScopedVariable state_variable("XDG_STATE_HOME", test.state_home);
    const auto document = home.path() / "documents" / "global-config.tlxc";
    fs::create_directories(document.parent_path());

    LastFolder::from_environment().remember(document);
    const fs::path folder = test.expected_base / std::string(product::kProgram);
    EXPECT_TRUE(fs::is_regular_file(folder / "state.json")) << test.name;
    for (fs::path made = folder; made != test.first_made.parent_path(); made = made.parent_path()) {
      EXPECT_EQ(mode_of(made), 0700) << test.name << ": " << made;
    }
    EXPECT_EQ(LastFolder::from_environment().read(), document.parent_path()) << test.name;
  }
  ::umask(umask_before);
}
#endif

// A state file that is no regular file reads as none, at once: a named pipe
// with no writer would otherwise hold up the read for ever.
TEST(StateFile, ThatIsNoRegularFileReadsAsNoneAtOnce) {
  TempFolder folder;
  const fs::path pipe = folder.path() / "pipe.json";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  fs::create_directory(folder.path() / "folder.json");
  for (const auto& state : {pipe, folder.path() / "folder.json"}) {
    auto read = std::async(std::launch::async, [&] { return LastFolder(state).read(); });
    // Far longer than any read of a small file; a read that waits never ends.
    ASSERT_EQ(read.wait_for(30s), std::future_status::ready) << state;
    EXPECT_EQ(read.get(), std::nullopt) << state;
  }
  // Remembering replaces the pipe by a state file.
  fs::create_directory(folder.path() / "documents");
  LastFolder(pipe).remember(folder.path() / "documents" / "a.tlxc");
  EXPECT_TRUE(fs::is_regular_file(pipe));
  EXPECT_EQ(LastFolder(pipe).read(), folder.path() / "documents");
}

TEST(StateFile, LargerThanAnyStateReadsAsNone) {
  TempFolder folder;
  const fs::path state = folder.path() / "state.json";
  fs::create_directory(folder.path() / "documents");
  const std::string padding(64 * 1024, ' ');
  write_file(state,
             "{\"lastFolder\": \"" + (folder.path() / "documents").native() + "\"}" + padding);
  EXPECT_EQ(LastFolder(state).read(), std::nullopt);
  write_file(state, "{\"lastFolder\": \"" + (folder.path() / "documents").native() + "\"}");
  EXPECT_EQ(LastFolder(state).read(), folder.path() / "documents");
}

}  // namespace
}  // namespace host
