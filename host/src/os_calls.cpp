/*
 * Wraps system calls so that a failure comes back as its error number, on which callers can
 * decide; os_failure turns such a number into text. To read a file, open it with open_for_reading,
 * check its kind, then call make_blocking before read_at_most, which takes a read that would block
 * as a failure.
 */
#include "os_calls.hpp"

#include <fcntl.h>

#include <algorithm>
#include <cstring>

namespace host {
namespace {

// strerror_r comes in the XSI form (returns int) or the GNU form (returns the
// text); these overloads accept whichever one the headers declare.
[[maybe_unused]] const char* error_text(int status, const char* buffer) {
  return status == 0 ? buffer : nullptr;
}
// The GNU form may return a fixed string and leave the buffer untouched, so the buffer is ignored
// here.
[[maybe_unused]] const char* error_text(const char* text, const char*) { return text; }

}  // namespace

std::unexpected<shell::Error> os_failure(int error) {
  char buffer[256] = {};
  const char* text = error_text(strerror_r(error, buffer, sizeof buffer), buffer);
  const std::string number = std::to_string(error);
  return failure((text != nullptr ? std::string(text) : "Unknown error " + number) + " (os error " +
                 number + ")");
}

std::expected<Fd, int> open_file(const char* path, int flags, mode_t mode) {
  const int fd = retrying([&] { return ::open(path, flags, mode); });
  if (fd < 0) return std::unexpected(errno);
  return Fd(fd);
}

std::expected<Fd, int> open_for_reading(const char* path) {
  return open_file(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

std::expected<std::string, int> read_at_most(
    const Fd& file, std::size_t limit,
    const std::function<ssize_t(int fd, void* data, std::size_t size)>& read) {
  constexpr std::size_t kChunk = 64 << 10;
  std::string bytes;
  while (bytes.size() <= limit) {
    const std::size_t at = bytes.size();
    // With a limit of 10 the first read asks for 11 bytes: getting all 11 ends the loop, and the
    // caller sees a size over its limit.
    const std::size_t wanted = std::min(kChunk, limit + 1 - at);
    bytes.resize(at + wanted);
    const ssize_t got = retrying([&] { return read(file.get(), bytes.data() + at, wanted); });
    if (got < 0) return std::unexpected(errno);
    // A read may give less than was asked; the unused tail is cut so that the next one appends
    // directly.
    bytes.resize(at + static_cast<std::size_t>(got));
    if (got == 0) break;
  }
  return bytes;
}

std::expected<void, int> make_blocking(const Fd& fd) {
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    return std::unexpected(errno);
  }
  return {};
}

std::expected<bool, int> reserve_space(const Fd& fd, off_t size) {
#if defined(__APPLE__)
  (void)fd;
  (void)size;
  return false;
#else
  // retrying() looks for -1 and errno, which posix_fallocate does not use to report, so its loop
  // is written out.
  int error = 0;
  do {
    error = ::posix_fallocate(fd.get(), 0, size);  // the error number, not -1
  } while (error == EINTR);
  if (error == 0) return true;
  if (error == EOPNOTSUPP || error == ENOSYS || error == EINVAL) return false;
  return std::unexpected(error);
#endif
}

}  // namespace host
