// A document handed over as a file: URI, as file managers give one.
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "command_line.hpp"

namespace host {
namespace {

namespace fs = std::filesystem;

CommandLine read(std::vector<const char*> args) {
  return read_command_line(args, "/home/ada/configs");
}

TEST(CommandLineUri, ALocalFileUriIsTakenAsItsPath) {
  struct Case {
    const char* uri;
    fs::path file;
  };
  // The scheme is matched without regard to case, and both an empty host and "localhost" mean this
  // machine. %20 becomes a space. %E9 becomes the single byte 0xE9, which is not UTF-8 by itself
  // but must survive, since a POSIX path is a string of bytes.
  for (const auto& [uri, file] : {
           Case{"file:///srv/corp%20config.tlxc", "/srv/corp config.tlxc"},
           Case{"FILE://localhost/srv/a.tlxc", "/srv/a.tlxc"},
           Case{"file:///tmp/caf%E9.tlxc", "/tmp/caf\xE9.tlxc"},
       }) {
    const auto line = read({uri});
    const auto* run = std::get_if<RunWizard>(&line);
    ASSERT_NE(run, nullptr) << uri;
    EXPECT_EQ(run->file, file) << uri;
  }
}

TEST(CommandLineUri, AUriOfNoLocalFileIsRefusedWithStatus2) {
  // These have another host, a query, and an encoded zero byte, which would cut the path short in
  // any C call that takes it.
  for (const char* uri :
       {"file://server/share/a.tlxc", "file:///a.tlxc?x=1", "file:///a%00.tlxc"}) {
    const auto line = read({uri});
    const auto* misuse = std::get_if<PrintAndExit>(&line);
    ASSERT_NE(misuse, nullptr) << uri;
    EXPECT_TRUE(misuse->text.starts_with("global-config-wizard: " + std::string(uri) +
                                         " is not a local file\n"))
        << misuse->text;
    EXPECT_EQ(misuse->status, 2);
  }
}

}  // namespace
}  // namespace host
