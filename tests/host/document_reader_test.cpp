/*
 * Checks read_document on real files in a temporary folder and, for behaviour that real files
 * rarely show, through a read call supplied by the test. Successes and refusals are both turned
 * into one string by outcome(), so a table row can expect either and the messages are compared
 * word for word. Special files are read on a second thread with a deadline, because opening or
 * reading one may never return. The permission test reads in a child process, where it can change
 * user.
 */
#include "document_reader.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <future>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "files.hpp"

namespace host {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;
using test::PrintTo;

// U+FEFF in UTF-8. At the very start of a file it is dropped; anywhere else it is content and
// stays.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

using Read = Result<std::string>;

// The prefixes keep a document that happens to contain a refusal's wording from comparing equal to
// the refusal.
std::string outcome(const Read& read) {
  return read ? "read: " + *read : "refused: " + read.error().message;
}

Read refused(std::string text) { return failure(std::move(text)); }

// Parentheses matter: with braces the two values would be taken as a list of characters.
std::string repeated(char byte, std::size_t count) { return std::string(count, byte); }

class DocumentReader : public testing::Test {
 protected:
  fs::path at(std::string_view name) const { return folder_.path() / name; }

  test::TempFolder folder_;
};

struct ContentCase {
  const char* name;
  std::string file_name;
  std::string bytes;
  Read expected;
};

// A refusal names the first byte of the broken sequence and its offset in bytes, counted from 0:
// ü, ✓ and the shield take 2 + 3 + 4 bytes, so the 0xF4 after them is at 9. The cut-off case is
// exactly 4,194,304 bytes long, so it passes the size limit and fails on its encoding. The UTF-16
// case gives its length, 6, because the literal contains zero bytes. A name that is not UTF-8 is
// shown with U+FFFD in place of the bad byte.
const ContentCase kContentCases[] = {
    {"json_text", "global-config.tlxc",
     "{\n  \"import-url\": \"B\xC3\xBCro \xE2\x9C\x93 \xF0\x9F\x9B\xA1\"\n}",
     "{\n  \"import-url\": \"B\xC3\xBCro \xE2\x9C\x93 \xF0\x9F\x9B\xA1\"\n}"},
    {"empty", "empty.tlxc", "", ""},
    {"leading_byte_order_mark_dropped", "global-config.tlxc", std::string(kBom) + "{}", "{}"},
    {"only_the_leading_mark_dropped", "a.plist",
     std::string(kBom) + std::string(kBom) + "<" + std::string(kBom),
     std::string(kBom) + "<" + std::string(kBom)},
    {"exactly_the_limit", "big.tlxc", repeated('a', kDocumentLimit), repeated('a', kDocumentLimit)},
    {"one_byte_past_the_limit", "big.tlxc", repeated('a', kDocumentLimit + 1),
     refused("Could not open big.tlxc: it is 4,194,305 bytes; the limit is 4 MiB.")},
    {"latin1", "caf\xC3\xA9.tlxc", "{\"name\": \"caf\xE9\"}",
     refused("Could not open caf\xC3\xA9.tlxc: it is not UTF-8 text (byte 0xE9 at offset 13).")},
    {"lone_continuation_byte", "a.tlxc", "{\x80}",
     refused("Could not open a.tlxc: it is not UTF-8 text (byte 0x80 at offset 1).")},
    {"overlong_form", "a.tlxc", "\xC0\xAF",
     refused("Could not open a.tlxc: it is not UTF-8 text (byte 0xC0 at offset 0).")},
    {"surrogate", "a.plist", "<\xED\xA0\x80",
     refused("Could not open a.plist: it is not UTF-8 text (byte 0xED at offset 1).")},
    {"after_valid_characters", "a.tlxc", "\xC3\xBC\xE2\x9C\x93\xF0\x9F\x9B\xA1\xF4\x90\x80\x80",
     refused("Could not open a.tlxc: it is not UTF-8 text (byte 0xF4 at offset 9).")},
    {"cut_off_at_the_limit", "a.plist", repeated('a', kDocumentLimit - 1) + "\xE2",
     refused("Could not open a.plist: it is not UTF-8 text (byte 0xE2 at offset 4194303).")},
    {"byte_order_mark_of_utf16", "a.tlxc", std::string("\xFF\xFE{\0}\0", 6),
     refused("Could not open a.tlxc: it is not UTF-8 text (byte 0xFF at offset 0).")},
    {"name_that_is_not_utf8", "caf\xE9.tlxc", "\xFF",
     refused("Could not open caf\xEF\xBF\xBD.tlxc: it is not UTF-8 text (byte 0xFF at offset 0).")},
};

class ReadsContent : public DocumentReader, public testing::WithParamInterface<ContentCase> {};

TEST_P(ReadsContent, AsStrictUtf8WithinTheLimit) {
  const ContentCase& test = GetParam();
  test::write_file(at(test.file_name), test.bytes);
  EXPECT_EQ(outcome(read_document(at(test.file_name))), outcome(test.expected));
}

// The name of a case becomes part of the test's name, so it must be unique in its table and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ReadsContent, testing::ValuesIn(kContentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Reads on a thread of its own, so that a read that blocks fails the test
// rather than hanging it; a pipe's reader is then released by a writer.
Read read_within_deadline(const fs::path& path) {
  // The task holds path by reference, which is sound because the thread is joined before this
  // function returns.
  std::packaged_task<Read()> task([&] { return read_document(path); });
  auto read = task.get_future();
  std::thread reader(std::move(task));
  const bool blocked = read.wait_for(10s) != std::future_status::ready;
  // A non-blocking open for writing succeeds on a pipe once a reader is there. Closing it again
  // gives the reader an end of file, so that the join below can finish.
  if (blocked && fs::is_fifo(path)) ::close(::open(path.c_str(), O_WRONLY | O_NONBLOCK));
  // The join must come before either return, since destroying a joinable std::thread ends the
  // whole program.
  reader.join();
  if (blocked) return refused("blocked until released");
  return read.get();
}

struct SpecialCase {
  const char* name;
  // Creates the special file inside the given folder, where one is needed, and returns the path to
  // read. A plain function pointer suffices because the lambdas capture nothing.
  fs::path (*make)(const fs::path& folder);
  const char* error;
};

const SpecialCase kSpecialCases[] = {
    {"folder",
     [](const fs::path& folder) {
       fs::create_directory(folder / "configs.tlxc");
       return folder / "configs.tlxc";
     },
     "Could not open configs.tlxc: it is a folder, not a file."},
    {"named_pipe_without_a_writer",
     [](const fs::path& folder) {
       if (::mkfifo((folder / "pipe.tlxc").c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
       return folder / "pipe.tlxc";
     },
     "Could not open pipe.tlxc: it is a named pipe, not a file."},
    {"character_device", [](const fs::path&) { return fs::path("/dev/zero"); },
     "Could not open zero: it is a device, not a file."},
    {"link_to_a_device",
     [](const fs::path& folder) {
       // The link's target decides what kind of file it is, but the message must name the link
       // that was asked for, not "null".
       fs::create_symlink("/dev/null", folder / "global-config.tlxc");
       return folder / "global-config.tlxc";
     },
     "Could not open global-config.tlxc: it is a device, not a file."},
    {"missing", [](const fs::path& folder) { return folder / "gone.tlxc"; },
     "Could not open gone.tlxc: the file could not be read: No such file or directory (os error "
     "2)."},
    {"through_a_file",
     [](const fs::path& folder) {
       // A path that goes on below a plain file fails with ENOTDIR (20), not with the ENOENT (2)
       // of a missing name.
       test::write_file(folder / "plain", "{}");
       return folder / "plain" / "a.tlxc";
     },
     "Could not open a.tlxc: the file could not be read: Not a directory (os error 20)."},
};

class RefusesSpecialFile : public DocumentReader,
                           public testing::WithParamInterface<SpecialCase> {};

TEST_P(RefusesSpecialFile, AtOnceWithItsText) {
  const fs::path path = GetParam().make(folder_.path());
  EXPECT_EQ(outcome(read_within_deadline(path)), outcome(refused(GetParam().error)));
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusesSpecialFile, testing::ValuesIn(kSpecialCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentReader, AFileThatMayNotBeReadIsRefusedWithTheSystemText) {
  // Other users must be able to pass through the folder, so that the refusal comes from the file's
  // own mode.
  fs::permissions(folder_.path(), fs::perms(0755));
  const fs::path path = at("global-config.tlxc");
  test::write_file(path, "{}");
  fs::permissions(path, fs::perms(0600));
  // Root is not held back by permission bits. A file with mode 0600 made by root is closed to
  // other users, so the child gives up root before it reads; any other user just takes all bits
  // away from the file.
  const bool as_root = ::geteuid() == 0;
  if (!as_root) fs::permissions(path, fs::perms::none);  // refused to its owner too
  const json error = test::in_child([&]() -> json {
    if (as_root) test::become_nobody();
    return outcome(read_document(path));
  });
  EXPECT_EQ(error,
            "refused: Could not open global-config.tlxc: the file could not be read: Permission "
            "denied (os error 13).");
}

#if defined(__linux__)
// Linux's /proc holds files that report no size.
TEST(DocumentReaderOfProc, AFileThatReportsNoSizeIsReadToItsEnd) {
  const fs::path path = "/proc/version";
  // The case means something only while the size is reported as 0: a reader that trusted it would
  // return an empty document.
  ASSERT_EQ(fs::file_size(path), 0u) << "expected a file that reports no size";
  const std::string text = test::read_file(path);
  ASSERT_TRUE(text.starts_with("Linux version ")) << text;
  EXPECT_EQ(outcome(read_document(path)), outcome(text));
}
#endif

// What real files rarely do, through the reader's call.
struct CallsCase {
  const char* name;
  // Builds the read call for one run. A call may keep the reference to the counter, so the counter
  // has to outlive the read.
  std::function<ReadCalls(std::size_t& requested)> calls;
  Read expected;
};

const CallsCase kCallsCases[] = {
    {"short_and_interrupted_reads",
     [](std::size_t&) {
       return ReadCalls{
           [interrupt = true](int fd, void* data, std::size_t size) mutable -> ssize_t {
             // The flag is flipped before it is tested, so the first call reads and every second
             // one fails with EINTR. The 17 bytes arrive at most 3 at a time, and the reader must
             // carry on after both a short read and an interruption.
             if ((interrupt = !interrupt)) return errno = EINTR, -1;
             return ::read(fd, data, std::min<std::size_t>(size, 3));
           }};
     },
     "a longer document"},
    {"read_error",
     [](std::size_t&) {
       return ReadCalls{[](int, void*, std::size_t) -> ssize_t { return errno = EIO, -1; }};
     },
     refused("Could not open global-config.tlxc: the file could not be read: Input/output error "
             "(os error 5).")},
    {"file_that_grows_while_read",
     [](std::size_t& requested) {
       // Twice the limit, then its end: a reader without a bound shows.
       return ReadCalls{[&requested](int, void* data, std::size_t size) -> ssize_t {
         // Grants what is left of twice the limit. The inner min keeps the unsigned subtraction
         // from wrapping, and once everything is handed out the size becomes 0, which a reader
         // takes as the end of the file.
         size = std::min(size, 2 * kDocumentLimit - std::min(requested, 2 * kDocumentLimit));
         requested += size;
         std::memset(data, 'a', size);
         return static_cast<ssize_t>(size);
       }};
     },
     refused("Could not open global-config.tlxc: it is 4,194,305 bytes; the limit is 4 MiB.")},
};

class ReadsThroughCalls : public DocumentReader, public testing::WithParamInterface<CallsCase> {};

TEST_P(ReadsThroughCalls, AnswersWhatTheCallsGaveAndNeverReadsPastTheLimit) {
  const fs::path path = at("global-config.tlxc");
  // The file must exist even where the call never touches it, because read_document is still given
  // its path. Only the first case returns these bytes.
  test::write_file(path, "a longer document");
  std::size_t requested = 0;
  EXPECT_EQ(outcome(read_document(path, GetParam().calls(requested))),
            outcome(GetParam().expected));
  // One byte past the limit is enough to know that a document is too long, so 4,194,305 bytes is
  // the most a reader may take. Only the growing file adds to this count.
  EXPECT_LE(requested, kDocumentLimit + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadsThroughCalls, testing::ValuesIn(kCallsCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace host
