/*
 * Exercises write_document on regular files, links, a device and pipes, and checks what it answers
 * as well as what it leaves on disk. The fixture gives each test a fresh temporary folder; listing
 * its names after a save exposes a stray helper file, and comparing inodes tells a file renamed
 * into place from one rewritten in place. Tests that switch user or mount a file system do so in a
 * child process and bring their findings back as JSON. Failures that are hard to provoke come in
 * through a FileCalls table handed to the writer.
 */
#include "document_writer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <future>
#include <optional>
#include <tuple>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "files.hpp"
#include "path_text.hpp"

namespace host {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::ElementsAre;
using testing::IsEmpty;
using namespace test;
using namespace std::chrono_literals;
using test::PrintTo;

// Longer than the "new" that several tests write over it, so a rewrite in place that forgot to
// truncate would leave a visible tail.
constexpr std::string_view kOld = "{\n  \"old\": \"document of the administrator\"\n}\n";

bool is_root() { return ::geteuid() == 0; }

// The mask drops the file type bits, so a regular file's 0100640 compares as 0640, while setuid,
// setgid and sticky would still show.
mode_t mode_of(const fs::path& path) { return link_status(path).st_mode & 07777; }

// Inode numbers are unique within one device, so both fields count. A replacement made while the
// old file still exists cannot share its number, so a rename shows up here.
bool same_inode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Success becomes an empty text, so a single comparison with "" checks the result and prints the
// system's message when it fails.
std::string error_of(const Result<void>& written) { return written ? "" : written.error().message; }

// The lines are numbered so that a lost, repeated or misplaced piece changes the text. The loop
// stops with the first line that brings the size to 3 MiB (3145728 bytes) or more.
std::string big_document() {
  std::string text;
  for (int line = 0; text.size() < (3 << 20); ++line) text += "line " + std::to_string(line) + "\n";
  return text;
}

class DocumentWriter : public testing::Test {
 protected:
  fs::path at(std::string_view name) const { return folder_.path() / name; }

  // Lives in the base class so that members of derived fixtures, such as pipe_, can already call
  // at() in their initialisers.
  TempFolder folder_;
};

struct Document {
  // Becomes the last part of the test's name, so it must be unique in its table and hold just
  // letters, digits and underscores.
  const char* name;
  std::string content;
};

// The JSON text has multi-byte characters and no final newline, so recoding or an added line end
// would show. The empty document must still produce a file, and the large one may take more than
// one write.
const Document kDocuments[] = {
    {"json", "{\n  \"vpn-protocol\": \"ipsec\",\n  \"name\": \"B\xC3\xBCro \xE2\x9C\x93\"\n}"},
    {"empty", ""},
    {"several_megabytes", big_document()},
};

class WritesDocument : public DocumentWriter, public testing::WithParamInterface<Document> {};

TEST_P(WritesDocument, CreatesNewFileWithExactlyTheDocument) {
  const fs::path path = at("global-config.tlxc");
  ASSERT_EQ(error_of(write_document(path, GetParam().content)), "");
  EXPECT_EQ(read_file(path), GetParam().content);
  EXPECT_THAT(names_in(folder_.path()), ElementsAre("global-config.tlxc"));
}

// 0640 is neither the 0644 nor the 0600 that a new file gets under the usual masks 022 and 077, so
// finding it afterwards means that the mode was carried over.
TEST_P(WritesDocument, ReplacesExistingFileKeepingModeAndOwner) {
  const fs::path path = at("global-config.tlxc");
  write_file(path, kOld);
  fs::permissions(path, fs::perms(0640));
  // Giving a file away takes root. For another user the file stays the caller's own, and the owner
  // checks below prove less.
  if (is_root()) {
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
  }
  const struct stat before = link_status(path);

  ASSERT_EQ(error_of(write_document(path, GetParam().content)), "");
  EXPECT_EQ(read_file(path), GetParam().content);
  const struct stat after = link_status(path);
  EXPECT_EQ(after.st_mode & 07777, 0640);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_FALSE(same_inode(after, before)) << "expected a new file renamed over the old one";
  EXPECT_THAT(names_in(folder_.path()), ElementsAre("global-config.tlxc"));
}

INSTANTIATE_TEST_SUITE_P(Documents, WritesDocument, testing::ValuesIn(kDocuments),
                         [](const auto& info) { return std::string(info.param.name); });

struct UmaskCase {
  const char* name;
  mode_t umask;
  // Unset means that there is no file before the save; otherwise the old file gets exactly this
  // mode.
  std::optional<mode_t> existing_mode;
  mode_t expected_mode;
};

// A new file starts from 0666 with the mask's bits removed: 022 gives 0644 and 077 gives 0600. For
// existing files the mask must not matter: 0664 under 077 would otherwise shrink to 0600, and 0600
// under 022 would grow to 0644.
const UmaskCase kUmaskCases[] = {
    {"new_file_umask_022", 022, std::nullopt, 0644},
    {"new_file_umask_077", 077, std::nullopt, 0600},
    {"existing_file_is_not_narrowed", 077, 0664, 0664},
    {"existing_file_is_not_widened", 022, 0600, 0600},
};

class UmaskMode : public DocumentWriter, public testing::WithParamInterface<UmaskCase> {};

TEST_P(UmaskMode, AppliesOnlyToNewFiles) {
  const UmaskCase& test = GetParam();
  const fs::path path = at("ios-app-config.plist");
  if (test.existing_mode) {
    write_file(path, kOld);
    fs::permissions(path, fs::perms(*test.existing_mode));
  }
  // The mask belongs to the whole process, so it is set in a child, and the tests that follow keep
  // theirs.
  const json error = in_child([&] {
    ::umask(test.umask);
    return error_of(write_document(path, "<plist/>"));
  });
  ASSERT_EQ(error, "");
  EXPECT_EQ(read_file(path), "<plist/>");
  EXPECT_EQ(mode_of(path), test.expected_mode);
}

INSTANTIATE_TEST_SUITE_P(Cases, UmaskMode, testing::ValuesIn(kUmaskCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentWriter, WritesAndAnswersNonAsciiPath) {
  const fs::path folder = at("Einstellungen f\xC3\xBCr B\xC3\xBCro");
  fs::create_directory(folder);
  const fs::path path = folder / "konfigurasjon-\xC3\xB8-\xE2\x9C\x93.tlxc";

  // The first save creates the file and the second replaces it, so both routes meet the non-ASCII
  // folder and name.
  ASSERT_EQ(error_of(write_document(path, "first")), "");
  ASSERT_EQ(error_of(write_document(path, "second")), "");
  EXPECT_EQ(read_file(path), "second");
  EXPECT_THAT(names_in(folder), ElementsAre("konfigurasjon-\xC3\xB8-\xE2\x9C\x93.tlxc"));
  // The text form must hold the same bytes as the path itself, with nothing escaped or replaced.
  EXPECT_EQ(path_text(path), path.native());
}

// The name takes 240 + 4 × 2 + 5 = 253 bytes, two short of the usual limit of 255. A temporary
// name made by simply adding a longer suffix would be refused, and one cut at an arbitrary byte
// could split a two-byte character.
TEST_F(DocumentWriter, KeepsLongNamesReplaceable) {
  const std::string name = std::string(240, 'n') + "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC.tlxc";
  ASSERT_EQ(name.size(), 253u);
  write_file(at(name), kOld);
  const struct stat before = link_status(at(name));

  ASSERT_EQ(error_of(write_document(at(name), "new")), "");
  EXPECT_EQ(read_file(at(name)), "new");
  // The long name must not push the writer into rewriting in place: a new inode is still expected.
  EXPECT_FALSE(same_inode(link_status(at(name)), before));
  EXPECT_THAT(names_in(folder_.path()), ElementsAre(name));
}

// Saves to a new file, an existing one and a dangling link under five pairs of request and mask.
// as_umask_allows gives 0666 less the mask, so 002 leads to 0664, while owner_only gives 0600
// under the three masks tried. The existing file keeps 0664 even when owner_only is asked for.
TEST_F(DocumentWriter, ANewFileForItsOwnerAloneIsCreatedSoAndAReplacedOneKeepsItsMode) {
  struct Case {
    host::NewFile new_file;
    mode_t umask;
    mode_t created;
  };
  for (const auto& [new_file, umask, created] : {
           Case{host::NewFile::as_umask_allows, 022, 0644},
           Case{host::NewFile::as_umask_allows, 002, 0664},
           Case{host::NewFile::owner_only, 022, 0600},
           Case{host::NewFile::owner_only, 002, 0600},
           Case{host::NewFile::owner_only, 077, 0600},
       }) {
    // The structured binding named umask hides the function, hence the leading colons. The call
    // returns the former mask, which is put back after the saves.
    const mode_t before = ::umask(umask);
    const fs::path fresh = at("fresh.tlxc");
    const fs::path kept = at("kept.tlxc");
    write_file(kept, kOld);
    // Set explicitly because write_file creates the file under the mask just set, and 077 would
    // have left it narrower than 0664.
    fs::permissions(kept, fs::perms(0664));
    // A dangling link gets its target made, with the same mode as a new file.
    const fs::path target = at("target.tlxc");
    // The link holds a bare file name, which the system resolves from the link's own folder.
    fs::create_symlink(target.filename(), at("link.tlxc"));
    for (const auto& path : {fresh, kept, at("link.tlxc")}) {
      ASSERT_EQ(error_of(write_document(path, "{\"proxy-password\": \"s3cret\"}", new_file)), "");
    }
    ::umask(before);
    EXPECT_EQ(link_status(fresh).st_mode & 07777, created) << umask;
    EXPECT_EQ(link_status(target).st_mode & 07777, created) << umask;
    EXPECT_EQ(link_status(kept).st_mode & 07777, 0664) << umask;
    // The next round needs an empty folder: a leftover fresh.tlxc would count as existing and keep
    // its mode, and creating the link again would throw.
    for (const auto& path : {fresh, kept, target, at("link.tlxc")}) fs::remove(path);
  }
}

struct LinkCase {
  const char* name;
  // A plain function pointer, which the capture-free lambdas of the table convert to.
  void (*link)(const fs::path& target, const fs::path& link);
  bool target_replaced;  // by a new file renamed over it, rather than rewritten in place
};

// A symbolic link refers to its target by name, so the target can be swapped underneath it. A hard
// link is a second name of the same inode: renaming a new file over one name would leave the other
// with the old content, so the file has to be rewritten in place.
const LinkCase kLinkCases[] = {
    {"symbolic_link",
     [](const fs::path& target, const fs::path& link) {
       fs::create_symlink(target.filename(), link);
     },
     true},
    {"hard_link",
     [](const fs::path& target, const fs::path& link) { fs::create_hard_link(target, link); },
     false},
};

class WritesThroughLink : public DocumentWriter, public testing::WithParamInterface<LinkCase> {};

TEST_P(WritesThroughLink, ChangesTargetAndKeepsLink) {
  const fs::path target = at("real.tlxc");
  const fs::path link = at("link.tlxc");
  write_file(target, kOld);
  GetParam().link(target, link);
  const struct stat target_before = link_status(target);
  const struct stat link_before = link_status(link);

  ASSERT_EQ(error_of(write_document(link, "new")), "");
  EXPECT_EQ(read_file(target), "new");
  const struct stat target_after = link_status(target);
  const struct stat link_after = link_status(link);
  // The inode stays the same exactly when the case expects no replacement.
  EXPECT_EQ(same_inode(target_after, target_before), !GetParam().target_replaced);
  // The count is 1 for the target of the symbolic link and 2 for the hard-linked file; a fall from
  // 2 to 1 would mean that the names had been parted.
  EXPECT_EQ(target_after.st_nlink, target_before.st_nlink);
  EXPECT_TRUE(same_inode(link_after, link_before));
  // Compared with the type bits included, so a symbolic link turned into a regular file would fail
  // here.
  EXPECT_EQ(link_after.st_mode, link_before.st_mode);
  EXPECT_THAT(names_in(folder_.path()), ElementsAre("link.tlxc", "real.tlxc"));
}

INSTANTIATE_TEST_SUITE_P(Links, WritesThroughLink, testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

#if defined(__linux__)
// /dev/full is Linux's.
TEST(DocumentWriterDevice, ReportsFullDeviceInPlace) {
  if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "this system has no /dev/full";
  // Opening the device succeeds and each write fails with ENOSPC. There is no file to rename here,
  // so the error has to come from writing to the device itself.
  EXPECT_EQ(error_of(write_document("/dev/full", "document")), test::os_error(ENOSPC));
}
#endif

// A named pipe, written directly or through a symbolic link to it.
class WritesToPipe : public DocumentWriter, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ASSERT_EQ(::mkfifo(pipe_.c_str(), 0600), 0) << std::strerror(errno);
    if (GetParam()) fs::create_symlink(pipe_.filename(), at("link"));
  }

  fs::path target() const { return GetParam() ? at("link") : pipe_; }

  // Its initialiser calls at(), which is fine because the base class with folder_ is built first.
  const fs::path pipe_ = at("pipe");
};

// Opening a pipe for writing without a reader blocks by default; with O_NONBLOCK it fails at once
// with ENXIO, which is the answer expected here.
TEST_P(WritesToPipe, WithoutAReaderFailsAtOnce) {
  // Runs on its own thread so that the wait can be limited. The future's destructor joins that
  // thread, so a stuck writer has to be set free before the test returns.
  auto written = std::async(std::launch::async,
                            [&] { return error_of(write_document(target(), "document")); });
  if (written.wait_for(20s) != std::future_status::ready) {
    // A reader sets the waiting writer free, so that the test can end.
    const int reader = ::open(pipe_.c_str(), O_RDONLY | O_NONBLOCK);
    // The reader stays open until the writer is done, since writing to a pipe without readers
    // raises SIGPIPE. The eight bytes fit in the pipe without being read.
    written.wait();
    ::close(reader);
    FAIL() << "the writer waited for a reader";
  }
  EXPECT_EQ(written.get(), test::os_error(ENXIO));
  // The pipe must still be a pipe, not a regular file renamed over it.
  EXPECT_TRUE(S_ISFIFO(link_status(pipe_).st_mode));
}

TEST_P(WritesToPipe, WithAReaderDeliversTheWholeDocument) {
  // Opened without blocking, the read end does not wait for a writer to appear.
  const int reader = ::open(pipe_.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0) << std::strerror(errno);
  // Held open so that the reader waits for the document rather than seeing
  // the end before the writer has come.
  const int holder = ::open(pipe_.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(holder, 0) << std::strerror(errno);
  // Clears O_NONBLOCK, so that from here on read() waits for data instead of failing with EAGAIN.
  ASSERT_EQ(::fcntl(reader, F_SETFL, 0), 0);
  // Far more than the pipe holds, so the writer has to wait for the reader.
  const std::string document = big_document();
  // Reading needs a second thread because write_document blocks this one once the pipe is full.
  auto received = std::async(std::launch::async, [&] {
    std::string got;
    char buffer[65536];
    // Stops by count, since no end of file arrives while the holder is open.
    while (got.size() < document.size()) {
      const ssize_t n = ::read(reader, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  });
  EXPECT_EQ(error_of(write_document(target(), document)), "");
  ::close(holder);
  // With the holder closed, a reader still waiting for missing bytes sees the end, so get()
  // returns even if the writer stopped short.
  const std::string got = received.get();
  EXPECT_EQ(got.size(), document.size());
  // Compared as a plain truth value, so that a mismatch does not print megabytes of text.
  EXPECT_TRUE(got == document);
  char extra;
  EXPECT_EQ(::read(reader, &extra, 1), 0);  // nothing after the document
  ::close(reader);
  EXPECT_TRUE(S_ISFIFO(link_status(pipe_).st_mode));
}

INSTANTIATE_TEST_SUITE_P(Paths, WritesToPipe, testing::Bool(),
                         [](const auto& info) { return info.param ? "through_link" : "named"; });

struct OpenFailureCase {
  const char* name;
  // Sets up the obstacle inside the fixture's folder before the save is tried.
  void (*prepare)(const fs::path& folder);
  const char* path;
  std::string error;
};

// In turn: the parent folder does not exist, the path itself is a folder, and a component that
// should be a folder is a plain file.
const OpenFailureCase kOpenFailureCases[] = {
    {"folder_gone", [](const fs::path&) {}, "gone/config.tlxc", test::os_error(ENOENT)},
    {"path_is_a_folder",
     [](const fs::path& folder) { fs::create_directory(folder / "config.tlxc"); }, "config.tlxc",
     test::os_error(EISDIR)},
    {"folder_is_a_file", [](const fs::path& folder) { write_file(folder / "plain", kOld); },
     "plain/config.tlxc", test::os_error(ENOTDIR)},
};

class OpenFailure : public DocumentWriter, public testing::WithParamInterface<OpenFailureCase> {};

TEST_P(OpenFailure, AnswersSystemTextAndCreatesNothing) {
  GetParam().prepare(folder_.path());
  // Taken after the preparation, so that what prepare made is not counted as left by the save.
  const auto names = names_in(folder_.path());
  EXPECT_EQ(error_of(write_document(at(GetParam().path), "document")), GetParam().error);
  EXPECT_EQ(names_in(folder_.path()), names);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenFailure, testing::ValuesIn(kOpenFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Failures that real files rarely give, injected through the writer's calls.
struct InjectedCase {
  const char* name;
  // A function rather than a ready table: some replacements carry state, and each case runs twice,
  // so every run needs its flags back at the start.
  FileCalls (*calls)();
  std::string error;
};

const InjectedCase kInjectedCases[] = {
    {"disk_full_after_part",
     [] {
       FileCalls calls;
       // The first call really writes four bytes and reports them, so the failure of the second
       // one meets a file already begun.
       calls.write = [written = false](int fd, const void* data, std::size_t) mutable -> ssize_t {
         // std::exchange answers the old flag and sets it, so the first call passes and later ones
         // fail. The comma expression sets errno and then returns -1.
         if (std::exchange(written, true)) return errno = ENOSPC, -1;
         return ::write(fd, data, 4);
       };
       return calls;
     },
     test::os_error(ENOSPC)},
    {"write_of_zero_bytes",
     [] {
       FileCalls calls;
       // A count of zero sets no errno, so the writer has to answer with a text of its own instead
       // of trying again without end.
       calls.write = [](int, const void*, std::size_t) -> ssize_t { return 0; };
       return calls;
     },
     "failed to write whole buffer"},
    {"interrupted_then_io_error",
     [] {
       FileCalls calls;
       calls.write = [interrupted = false](int, const void*, std::size_t) mutable -> ssize_t {
         // EINTR comes first and calls for another try; the EIO after it must end the save.
         errno = std::exchange(interrupted, true) ? EIO : EINTR;
         return -1;
       };
       return calls;
     },
     test::os_error(EIO)},
    {"sync_fails",
     [] {
       FileCalls calls;
       // Here the content has been written, but the save must still count as failed and the old
       // file must stay.
       calls.fsync = [](int) { return errno = EIO, -1; };
       return calls;
     },
     test::os_error(EIO)},
    {"close_fails",
     [] {
       FileCalls calls;
       // Closes the descriptor for real before reporting the failure, so that the test leaks none.
       // Some file systems report a late write error such as an exceeded quota at this point.
       calls.close = [](int fd) {
         ::close(fd);
         return errno = EDQUOT, -1;
       };
       return calls;
     },
     test::os_error(EDQUOT)},
};

class InjectedFailure : public DocumentWriter,
                        public testing::WithParamInterface<std::tuple<InjectedCase, bool>> {};

// A failed save leaves the old file with its content and mode, or an empty folder if there was
// none. A half-written temporary file would show up in the names.
TEST_P(InjectedFailure, LeavesOldFileOrNothing) {
  const auto& [test, existing] = GetParam();
  const fs::path path = at("global-config.tlxc");
  if (existing) {
    write_file(path, kOld);
    fs::permissions(path, fs::perms(0640));
  }
  EXPECT_EQ(error_of(write_document(path, "{\"new\": \"document\"}", host::NewFile::as_umask_allows,
                                    test.calls())),
            test.error);
  if (existing) {
    EXPECT_EQ(read_file(path), kOld);
    EXPECT_EQ(mode_of(path), 0640);
    EXPECT_THAT(names_in(folder_.path()), ElementsAre("global-config.tlxc"));
  } else {
    EXPECT_THAT(names_in(folder_.path()), IsEmpty());
  }
}

// Pairs each of the five failures with both starting states, giving ten tests with names such as
// sync_fails_existing.
INSTANTIATE_TEST_SUITE_P(Cases, InjectedFailure,
                         testing::Combine(testing::ValuesIn(kInjectedCases), testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_existing" : "_new");
                         });

TEST_F(DocumentWriter, RepeatsInterruptedWrites) {
  const fs::path path = at("global-config.tlxc");
  write_file(path, kOld);
  FileCalls calls;
  // The flag flips before it is tested, so the first call writes and every second one is
  // interrupted. With at most three bytes a time, the 17-byte text takes six writes with five
  // interruptions in between, and the writer has to resume at the right offset after each.
  calls.write = [interrupt = true](int fd, const void* data, std::size_t size) mutable -> ssize_t {
    if ((interrupt = !interrupt)) return errno = EINTR, -1;
    return ::write(fd, data, std::min<std::size_t>(size, 3));
  };
  ASSERT_EQ(
      error_of(write_document(path, "a longer document", host::NewFile::as_umask_allows, calls)),
      "");
  EXPECT_EQ(read_file(path), "a longer document");
}

#if defined(__linux__)
// A file system of 64 KiB, filled up, in a mount namespace of a child process;
// mount namespaces are Linux's own.
class FullFileSystem : public DocumentWriter, public testing::WithParamInterface<bool> {};

TEST_P(FullFileSystem, LeavesOldFileOrNothing) {
  const bool existing = GetParam();
  const fs::path small = at("small");
  fs::create_directory(small);
  // The mount is visible just inside the child's namespace, so names and content are read there
  // and handed back as JSON.
  const json seen = in_child([&]() -> json {
    // A skip has to be declared in the test's own process, so the reason travels back under a key
    // of its own.
    if (const auto refused = mount_small_file_system(small)) return {{"skip", *refused}};
    const fs::path path = small / "global-config.tlxc";
    // Written before the filler takes the remaining space.
    if (existing) write_file(path, kOld);
    {
      std::ofstream filler(small / "filler", std::ios::binary);
      const std::string block(4096, 'f');
      // Each block is flushed so that a full disk shows in the stream's state at once and ends the
      // loop.
      while (filler.write(block.data(), block.size()) && filler.flush()) {
      }
    }
    // 16384 bytes are four of the filler's blocks, after one such block has already failed to fit.
    return {{"error", error_of(write_document(path, std::string(16384, 'n')))},
            {"names", names_in(small)},
            {"content", existing ? read_file(path) : ""}};
  });
  if (seen.contains("skip")) GTEST_SKIP() << seen["skip"].get<std::string>();
  ASSERT_TRUE(seen.is_object());
  EXPECT_EQ(seen["error"], test::os_error(ENOSPC));
  if (existing) {
    EXPECT_EQ(seen["content"], kOld);
    EXPECT_EQ(seen["names"], json::array({"filler", "global-config.tlxc"}));
  } else {
    EXPECT_EQ(seen["names"], json::array({"filler"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FullFileSystem, testing::Bool(),
                         [](const auto& info) { return info.param ? "existing" : "new"; });
#endif

// Root passes every permission check, so these run as nobody in a child.
struct UnprivilegedCase {
  const char* name;
  // Used for user and group alike; 0 is root, and kNobody is the user the child turns into.
  uid_t folder_owner;
  mode_t folder_mode;
  std::optional<uid_t> file_owner;  // no file before the save when unset
  mode_t file_mode;
  std::string error;
  bool replaced;  // a new file renamed into place, rather than written in place
};

// The folder's mode decides whether a new file can be put beside the old one. In an open folder
// nobody could rename over root's 0644 file, yet the save must fail as a plain open would. Root's
// 0666 file is written in place, because a replacement made by nobody would change its owner.
const UnprivilegedCase kUnprivilegedCases[] = {
    {"new_file_in_foreign_folder", 0, 0755, std::nullopt, 0, test::os_error(EACCES), false},
    {"foreign_read_only_file", 0, 0777, 0, 0644, test::os_error(EACCES), false},
    {"own_file_in_own_folder", kNobody, 0755, kNobody, 0640, "", true},
    {"own_file_in_foreign_folder_in_place", 0, 0755, kNobody, 0644, "", false},
    {"foreign_writable_file_in_place", 0, 0777, 0, 0666, "", false},
};

class Unprivileged : public DocumentWriter, public testing::WithParamInterface<UnprivilegedCase> {};

TEST_P(Unprivileged, OpensLikeThePlainOpenAndKeepsOwner) {
  if (!is_root()) GTEST_SKIP() << "needs root to set owners and switch to nobody";
  const UnprivilegedCase& test = GetParam();
  // The unprivileged child must be able to pass through the temporary folder to reach the shared
  // one.
  fs::permissions(folder_.path(), fs::perms(0755));
  const fs::path shared = at("shared");
  const fs::path path = shared / "config.tlxc";
  fs::create_directory(shared);
  ASSERT_EQ(::chown(shared.c_str(), test.folder_owner, test.folder_owner), 0);
  fs::permissions(shared, fs::perms(test.folder_mode));
  std::optional<struct stat> before;
  if (test.file_owner) {
    write_file(path, kOld);
    ASSERT_EQ(::chown(path.c_str(), *test.file_owner, *test.file_owner), 0);
    fs::permissions(path, fs::perms(test.file_mode));
    before = link_status(path);
  }

  // Giving up root happens in the child, so the parent keeps the rights it needs for the checks
  // and for the next case.
  const json error = in_child([&]() -> json {
    become_nobody();
    return error_of(write_document(path, "new"));
  });
  EXPECT_EQ(error, test.error);
  // The one case without an earlier file is a refused save, so the folder must still be empty.
  if (!before) {
    EXPECT_THAT(names_in(shared), IsEmpty());
    return;
  }
  EXPECT_EQ(read_file(path), !test.error.empty() ? kOld : "new");
  EXPECT_THAT(names_in(shared), ElementsAre("config.tlxc"));
  const struct stat after = link_status(path);
  EXPECT_EQ(after.st_uid, before->st_uid);
  EXPECT_EQ(after.st_gid, before->st_gid);
  EXPECT_EQ(after.st_mode, before->st_mode);
  EXPECT_EQ(!same_inode(after, *before), test.replaced);
}

INSTANTIATE_TEST_SUITE_P(Cases, Unprivileged, testing::ValuesIn(kUnprivilegedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace host
