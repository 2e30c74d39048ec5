#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "result.hpp"

// What the host's file code shares about system calls.
namespace host {

// A failed call as the page is told of it: the system's text for the error
// number, then the number, as in "Permission denied (os error 13)".
std::unexpected<shell::Error> os_failure(int error);

// Makes `call` again for as long as a signal interrupts it.
template <class Call>
auto retrying(Call call) {
  decltype(call()) status;
  do {
    status = call();
  } while (status == -1 && errno == EINTR);
  return status;
}

// An open file descriptor, closed when it goes unless it was released.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }

  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// open(2), again while a signal interrupts it: the descriptor, or the error
// number.
std::expected<Fd, int> open_file(const char* path, int flags, mode_t mode = 0);

// Opens `path` for reading without waiting for another process, as opening
// a named pipe (for a writer) or a serial line (for its carrier) would: the
// caller checks what it opened and then makes it blocking.
std::expected<Fd, int> open_for_reading(const char* path);

// Reads to the end of the file, or to one byte past `limit`, which is enough
// to refuse it; its size may change meanwhile, and files such as those in
// /proc report none. A failed read gives its error number.
std::expected<std::string, int> read_at_most(
    const Fd& file, std::size_t limit,
    const std::function<ssize_t(int fd, void* data, std::size_t size)>& read = ::read);

// Clears O_NONBLOCK, with which a file was opened only so that the opening
// would not wait for another process: reads and writes then wait as for any
// file. The error number when that fails.
std::expected<void, int> make_blocking(const Fd& fd);

// Gives the open regular file room for `size` bytes from its start, so that
// writing them cannot run out of space. Where the system cannot reserve room
// (no posix_fallocate, or a file system that does not take it) it reserves
// nothing and says so with `false`; a refusal (no space, over a quota or a
// size limit) is its error number.
std::expected<bool, int> reserve_space(const Fd& fd, off_t size);

}  // namespace host
