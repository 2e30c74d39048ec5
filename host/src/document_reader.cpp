#include "document_reader.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "os_calls.hpp"
#include "path_text.hpp"
#include "utf8.hpp"

namespace host {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kChunk = 64 << 10;

// What a file that is not a regular one is, for the refusal. Sockets cannot
// be opened, and links are followed.
const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  return "a device";
}

std::unexpected<std::string> too_large(const std::string& name, off_t size) {
  return std::unexpected(name + " is too large to open (" + std::to_string(size) +
                         " bytes; the limit is 4 MiB)");
}

// Reads to the end, or to one byte past the limit, which is enough to refuse
// the file: its size may change meanwhile, and files such as those in /proc
// report none.
std::expected<std::string, std::string> read_bounded(const Fd& file, off_t size,
                                                     const ReadCalls& calls) {
  std::string bytes;
  bytes.reserve(std::min<std::size_t>(size, kDocumentLimit) + 1);
  while (bytes.size() <= kDocumentLimit) {
    const std::size_t at = bytes.size();
    const std::size_t wanted = std::min(kChunk, kDocumentLimit + 1 - at);
    bytes.resize(at + wanted);
    const ssize_t got = retrying([&] { return calls.read(file.get(), bytes.data() + at, wanted); });
    if (got < 0) return os_failure(errno);
    bytes.resize(at + static_cast<std::size_t>(got));
    if (got == 0) break;
  }
  return bytes;
}

}  // namespace

std::expected<std::string, std::string> read_document(const std::filesystem::path& path,
                                                      const ReadCalls& calls) {
  const std::string name = path_text(path.has_filename() ? path.filename() : path);
  // Without O_NONBLOCK, opening a named pipe would wait for a writer, and a
  // serial line for its carrier.
  const auto file = open_file(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (!file) return os_failure(file.error());
  struct stat status {};
  if (::fstat(file->get(), &status) != 0) return os_failure(errno);
  if (!S_ISREG(status.st_mode)) {
    return std::unexpected(name + " is " + kind_of(status.st_mode) + ", not a file");
  }
  if (status.st_size > static_cast<off_t>(kDocumentLimit)) {
    return too_large(name, status.st_size);
  }
  if (auto blocking = make_blocking(*file); !blocking) return os_failure(blocking.error());

  auto bytes = read_bounded(*file, status.st_size, calls);
  if (!bytes) return bytes;
  if (bytes->size() > kDocumentLimit) {
    if (::fstat(file->get(), &status) != 0) return os_failure(errno);
    return too_large(name, std::max(status.st_size, static_cast<off_t>(kDocumentLimit) + 1));
  }
  if (!is_utf8(*bytes)) return std::unexpected(name + " is not a UTF-8 text file");
  if (bytes->starts_with(kByteOrderMark)) bytes->erase(0, kByteOrderMark.size());
  return bytes;
}

}  // namespace host
