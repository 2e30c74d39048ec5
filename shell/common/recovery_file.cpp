/*
 * Stores one text in a file and reads it back, reporting failure as false or none. write() fills a
 * temporary file in the same folder and renames it over the old one, so a failed attempt leaves
 * the earlier text in place. read() checks the descriptor it opened, not the path, so the file
 * checked is the file read.
 */
#include "common/recovery_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "shell/state_folder.hpp"

namespace shell::detail {
namespace {

constexpr std::string_view kFileName = "recovered-answers.json";

template <class Call>
auto retrying(Call call) {
  for (;;) {
    const auto done = call();
    if (done >= 0 || errno != EINTR) return done;
  }
}

// Owns one descriptor; a negative one stands for none. close() leaves -1 behind, so the destructor
// does not close the number again.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // False when closing reports that the data did not reach the file.
  bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t done = retrying([&] { return ::write(fd, text.data(), text.size()); });
    // Zero counts as failure too, or the loop might never end. A partial write goes on: 4 of 10
    // bytes taken leaves 6.
    if (done <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(done));
  }
  return true;
}

}  // namespace

std::optional<RecoveryFile> RecoveryFile::in_state_folder(const ProductInfo& product) {
  const auto folder = state_folder(product);
  if (!folder) return std::nullopt;
  return RecoveryFile(*folder / kFileName);
}

bool RecoveryFile::write(std::string_view text) const {
  const auto folder = path_.parent_path();
  if (!make_state_folder(folder)) return false;
  // mkostemp replaces the X's in this string, which then holds the name to rename or unlink.
  std::string temp = (folder / ("." + path_.filename().native() + ".XXXXXX")).native();
  // mkostemp makes the file readable and writable by its owner alone.
  Descriptor file(::mkostemp(temp.data(), O_CLOEXEC));
  if (file.get() < 0) return false;
  // Synced before the rename, so that the final name does not come to stand for data still
  // unwritten.
  const bool written = write_all(file.get(), text) && ::fsync(file.get()) == 0 && file.close();
  if (!written || ::rename(temp.c_str(), path_.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

std::optional<std::string> RecoveryFile::read(std::size_t most_bytes) const {
  // Not a named pipe's writer, a device or a link's target: only the file
  // that write() made.
  Descriptor file(retrying(
      [&] { return ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); }));
  struct stat status {};
  // The size is checked before the buffer is allocated from it.
  if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
      static_cast<std::size_t>(status.st_size) > most_bytes) {
    return std::nullopt;
  }
  // One byte more than it holds shows that it grew meanwhile.
  std::string text(static_cast<std::size_t>(status.st_size) + 1, '\0');
  std::size_t length = 0;
  while (length < text.size()) {
    const ssize_t done =
        retrying([&] { return ::read(file.get(), text.data() + length, text.size() - length); });
    if (done < 0) return std::nullopt;
    if (done == 0) break;
    length += static_cast<std::size_t>(done);
  }
  // For a size of 5 the buffer is 6: five bytes and then the end pass, a sixth means growth.
  if (length == text.size()) return std::nullopt;
  text.resize(length);
  return text;
}

void RecoveryFile::remove() const { ::unlink(path_.c_str()); }

}  // namespace shell::detail
