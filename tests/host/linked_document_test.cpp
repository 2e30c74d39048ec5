// Saving over a symbolic link or a file of several names: the old bytes stay
// under every name until the new ones are safely on disk.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "document_writer.hpp"
#include "files.hpp"

namespace host {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace test;
using test::PrintTo;

const std::string kOld = "{\"old\": \"" + std::string(1000, 'o') + "\"}\n";
const std::string kNew = "{\"new\": \"" + std::string(60000, 'n') + "\"}\n";

std::string error_of(const Result<void>& written) { return written ? "" : written.error().message; }

// The names that a save goes through and the names of the same old file,
// made in `root`: the save's path first.
struct LinkCase {
  const char* name;
  std::vector<std::string> (*make)(const fs::path& root);
};

const LinkCase kLinkCases[] = {
    {"hard_link",
     [](const fs::path& root) -> std::vector<std::string> {
       write_file(root / "real.tlxc", kOld);
       fs::create_hard_link(root / "real.tlxc", root / "other-name.tlxc");
       return {"other-name.tlxc", "real.tlxc"};
     }},
    {"symbolic_link_into_another_folder",
     [](const fs::path& root) -> std::vector<std::string> {
       fs::create_directory(root / "kept");
       write_file(root / "kept" / "real.tlxc", kOld);
       fs::create_symlink("kept/real.tlxc", root / "link.tlxc");
       return {"link.tlxc", "kept/real.tlxc"};
     }},
    {"symbolic_link_to_a_hard_linked_file",
     [](const fs::path& root) -> std::vector<std::string> {
       write_file(root / "real.tlxc", kOld);
       fs::create_hard_link(root / "real.tlxc", root / "second.tlxc");
       fs::create_symlink("real.tlxc", root / "link.tlxc");
       return {"link.tlxc", "real.tlxc", "second.tlxc"};
     }},
};

// Every file below `root`, with its bytes; links by where they lead.
json tree_of(const fs::path& root) {
  json tree = json::object();
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).native();
    if (entry.is_symlink()) {
      tree[name] = "-> " + fs::read_symlink(entry.path()).native();
    } else if (entry.is_regular_file()) {
      tree[name] = read_file(entry.path());
    }
  }
  return tree;
}

class LinkedDocument : public testing::TestWithParam<LinkCase> {
 protected:
  TempFolder folder_;
};

TEST_P(LinkedDocument, WithRoomGetsTheNewBytesUnderEveryName) {
  const auto names = GetParam().make(folder_.path());
  ASSERT_EQ(error_of(write_document(folder_.path() / names[0], kNew)), "");
  for (const auto& name : names) EXPECT_EQ(read_file(folder_.path() / name), kNew) << name;
  EXPECT_TRUE(fs::is_symlink(folder_.path() / names[0]) ||
              link_status(folder_.path() / names[0]).st_nlink > 1);
}

// A file system of 64 KiB, nearly full, mounted in a mount namespace of a
// child process: the new document has no room anywhere.
TEST_P(LinkedDocument, OnAFullFileSystemKeepsTheOldBytesUnderEveryName) {
#if defined(__linux__)
  const fs::path small = folder_.path() / "small";
  fs::create_directory(small);
  const json seen = in_child([&]() -> json {
    if (const auto refused = mount_small_file_system(small)) return {{"skip", *refused}};
    const auto names = GetParam().make(small);
    {
      std::ofstream filler(small / "filler", std::ios::binary);
      const std::string block(1024, 'f');
      while (filler.write(block.data(), block.size()) && filler.flush()) {
      }
    }
    fs::remove(small / "filler");
    // What is left is less than the document needs, more than a small one.
    write_file(small / "filler", std::string(fs::space(small).available - 8192, 'f'));
    const json before = tree_of(small);
    return {{"error", error_of(write_document(small / names[0], kNew))},
            {"before", before},
            {"after", tree_of(small)}};
  });
  if (seen.contains("skip")) GTEST_SKIP() << seen["skip"].get<std::string>();
  ASSERT_TRUE(seen.is_object()) << seen;
  EXPECT_EQ(seen["error"], test::os_error(ENOSPC));
  EXPECT_EQ(seen["after"], seen["before"]) << "every name, and no file left behind";
#else
  GTEST_SKIP() << "a small file system of its own needs a Linux mount namespace";
#endif
}

// A write that fails after the reserved room: the old bytes are written back.
TEST_P(LinkedDocument, AFailedWriteGivesTheOldBytesBack) {
  const auto names = GetParam().make(folder_.path());
  const json before = tree_of(folder_.path());
  FileCalls calls;
  calls.write = [written = false](int fd, const void* data, std::size_t) mutable -> ssize_t {
    if (std::exchange(written, true)) return errno = EIO, -1;
    return ::write(fd, data, 4096);
  };
  EXPECT_EQ(
      error_of(write_document(folder_.path() / names[0], kNew, NewFile::as_umask_allows, calls)),
      test::os_error(EIO));
  EXPECT_EQ(tree_of(folder_.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Links, LinkedDocument, testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LinkedDocumentText, SaysWhenTheFileCouldNotBeKeptAsItWas) {
  TempFolder folder;
  const auto names = kLinkCases[0].make(folder.path());
  FileCalls calls;
  calls.close = [](int fd) {
    ::close(fd);
    return errno = EIO, -1;
  };
  EXPECT_EQ(
      error_of(write_document(folder.path() / names[0], kNew, NewFile::as_umask_allows, calls)),
      test::os_error(EIO) + "; the file could not be kept as it was");
}

TEST(FolderSync, FailingAfterTheRenameLeavesTheSaveDone) {
  TempFolder folder;
  const fs::path path = folder.path() / "global-config.tlxc";
  write_file(path, kOld);
  FileCalls calls;
  calls.fsync = [](int fd) {
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) return errno = EIO, -1;
    return ::fsync(fd);
  };
  EXPECT_EQ(error_of(write_document(path, kNew, NewFile::as_umask_allows, calls)), "");
  EXPECT_EQ(read_file(path), kNew);
  EXPECT_THAT(names_in(folder.path()), testing::ElementsAre("global-config.tlxc"));
}

}  // namespace
}  // namespace host
