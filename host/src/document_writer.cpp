#include "document_writer.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "os_calls.hpp"

namespace host {
namespace {

Result<void> write_all(const Fd& fd, std::string_view data, const FileCalls& calls) {
  while (!data.empty()) {
    const ssize_t written =
        retrying([&] { return calls.write(fd.get(), data.data(), data.size()); });
    if (written < 0) return os_failure(errno);
    if (written == 0) return failure("failed to write whole buffer");
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

Result<void> sync(const Fd& fd, const FileCalls& calls) {
  if (calls.fsync(fd.get()) != 0) return os_failure(errno);
  return {};
}

// Closes through `calls`, where a failure counts: the last write-back errors
// of some file systems only show up here.
Result<void> close_file(Fd& fd, const FileCalls& calls) {
  if (calls.close(fd.release()) != 0) return os_failure(errno);
  return {};
}

// Writes, syncs and closes; the first failure ends it.
Result<void> store(Fd& fd, std::string_view content, bool with_sync, const FileCalls& calls) {
  Result<void> stored = write_all(fd, content, calls);
  if (stored && with_sync) stored = sync(fd, calls);
  if (stored) stored = close_file(fd, calls);
  return stored;
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

struct Target {
  Fd fd;
  bool created;
};

bool is_special(const std::filesystem::path& path) {
  struct stat named {};
  return ::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode);
}

// Exclusive creation first tells a file that this save made from one that was
// there before; the plain open after it is the one whose errors count. A
// dangling symbolic link fails the first and gets its target made by the
// second, to be written in place like any link's.
//
// Opening a pipe or a device may wait for another process (a pipe, for one
// that reads it), so those are opened without blocking: a pipe that nothing
// reads fails at once. The writes then block as they would have.
std::expected<Target, int> open_target(const std::filesystem::path& path, NewFile new_file) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_CLOEXEC;
  const mode_t mode = new_file == NewFile::owner_only ? 0600 : 0666;
  auto created = open_file(path.c_str(), kFlags | O_EXCL, mode);
  if (created) return Target{std::move(*created), true};
  if (created.error() != EEXIST) return std::unexpected(created.error());
  const bool special = is_special(path);
  auto existing = open_file(path.c_str(), kFlags | (special ? O_NONBLOCK : 0), mode);
  if (!existing) return std::unexpected(existing.error());
  if (special) {
    if (auto blocking = make_blocking(*existing); !blocking) {
      return std::unexpected(blocking.error());
    }
  }
  return Target{std::move(*existing), false};
}

// A file that this save created is removed again when its write fails, unless
// the path has meanwhile come to name another file.
Result<void> write_new(const std::filesystem::path& path, Fd fd, std::string_view content,
                       const FileCalls& calls) {
  struct stat created {};
  if (::fstat(fd.get(), &created) != 0) return os_failure(errno);
  Result<void> stored = store(fd, content, true, calls);
  struct stat named {};
  if (!stored && ::lstat(path.c_str(), &named) == 0 && same_file(named, created)) {
    ::unlink(path.c_str());
  }
  return stored;
}

// Told after the error when a failed rewrite in place could not give the
// file its old bytes back.
constexpr std::string_view kNotKept = "; the file could not be kept as it was";

// More than any document; a bigger file that must be rewritten in place
// relies on the room reserved for it alone.
constexpr off_t kCopyLimit = off_t{64} << 20;

// The bytes of the regular file `old` as they are before the rewrite, read
// through a descriptor of its own; none when they cannot all be read.
std::optional<std::string> copy_of(const std::filesystem::path& path, const struct stat& old) {
  if (old.st_size > kCopyLimit) return std::nullopt;
  auto file = open_file(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat opened {};
  if (!file || ::fstat(file->get(), &opened) != 0 || !same_file(opened, old)) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(old.st_size), '\0');
  for (std::size_t at = 0; at < bytes.size();) {
    const ssize_t got =
        retrying([&] { return ::pread(file->get(), bytes.data() + at, bytes.size() - at, at); });
    if (got <= 0) return std::nullopt;
    at += static_cast<std::size_t>(got);
  }
  return bytes;
}

Result<void> cut_to(const Fd& fd, std::size_t size) {
  if (retrying([&] { return ::ftruncate(fd.get(), static_cast<off_t>(size)); }) != 0) {
    return os_failure(errno);
  }
  return {};
}

// Writes the old bytes back where the new ones went; true once they are on
// disk as before.
bool restore(const Fd& fd, const std::string& old) {
  if (::lseek(fd.get(), 0, SEEK_SET) != 0) return false;
  const FileCalls plain;
  return write_all(fd, old, plain) && cut_to(fd, old.size()) && ::fsync(fd.get()) == 0;
}

// A regular file that is not replaced (one of several names, or in a folder
// that takes no new file) is rewritten in place, without giving up its old
// bytes before the new ones have room: the new size is reserved first, and
// the old bytes, kept in memory, are written back should the writing fail
// all the same. Nothing is cut before the new bytes are written.
Result<void> rewrite_in_place(Fd fd, const std::filesystem::path& path, const struct stat& old,
                              std::string_view content, const FileCalls& calls) {
  if (static_cast<off_t>(content.size()) > old.st_size) {
    if (auto reserved = reserve_space(fd, static_cast<off_t>(content.size())); !reserved) {
      return os_failure(reserved.error());
    }
  }
  const auto old_bytes = copy_of(path, old);
  Result<void> stored = write_all(fd, content, calls);
  if (stored && static_cast<off_t>(content.size()) < old.st_size) {
    stored = cut_to(fd, content.size());
  }
  if (stored) stored = sync(fd, calls);
  if (!stored) {
    if (old_bytes && restore(fd, *old_bytes)) return stored;
    return failure(stored.error().message + std::string(kNotKept));
  }
  // Once closing fails, the new bytes may stand or not; nothing is put back.
  if (Result<void> closed = close_file(fd, calls); !closed) {
    return failure(closed.error().message + std::string(kNotKept));
  }
  return {};
}

// Devices and pipes have no length to cut and often cannot sync; they take
// the bytes as they come.
Result<void> write_special(Fd fd, std::string_view content, const FileCalls& calls) {
  return store(fd, content, false, calls);
}

// The hidden file at `path`, told to `watch`, removed on scope exit unless
// it was kept (renamed into place).
class Removal {
 public:
  Removal(std::string path, const TempFileWatch& watch) : path_(std::move(path)), watch_(watch) {
    watch_.made(path_);
  }
  Removal(const Removal&) = delete;
  Removal& operator=(const Removal&) = delete;
  ~Removal() {
    if (!kept_) ::unlink(path_.c_str());
    watch_.gone(path_);
  }

  void keep() { kept_ = true; }

 private:
  std::string path_;
  const TempFileWatch& watch_;
  bool kept_ = false;
};

// Where a symbolic link leads in the end; any other path as it is. A link
// is replaced by replacing its target in the target's own folder.
std::filesystem::path final_target(const std::filesystem::path& path) {
  std::error_code failed;
  if (!std::filesystem::is_symlink(path, failed)) return path;
  auto target = std::filesystem::canonical(path, failed);
  return failed ? path : target;
}

// Hidden, beside the target, and short enough to be a valid name itself.
std::string temp_template(const std::filesystem::path& path) {
  constexpr std::string_view kSuffix = ".XXXXXX";
  const std::string name = path.filename().native();
  std::size_t keep = std::min(name.size(), NAME_MAX - 1 - kSuffix.size());
  while (keep > 0 && keep < name.size() &&
         (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) {
    --keep;  // not in the middle of a character
  }
  return (path.parent_path() / ("." + name.substr(0, keep) + std::string(kSuffix))).native();
}

enum class Replacement { done, refused };

// Errors which say that the folder takes no new file there, or that the new
// file cannot get the old one's owner. Writing in place still works then.
Result<Replacement> refused_or_failed(int error) {
  if (error == EACCES || error == EPERM || error == EROFS || error == EXDEV || error == EBUSY) {
    return Replacement::refused;
  }
  return os_failure(error);
}

Result<Replacement> replace(const std::filesystem::path& path, const struct stat& old,
                            std::string_view content, const FileCalls& calls,
                            const TempFileWatch& watch) {
  // A file renamed over a name of a hard-linked file would part it from the
  // other names; `path` is no symbolic link but the file itself.
  struct stat named {};
  if (!S_ISREG(old.st_mode) || old.st_nlink != 1 || ::lstat(path.c_str(), &named) != 0 ||
      !same_file(named, old)) {
    return Replacement::refused;
  }
  const std::filesystem::path parent = path.parent_path();
  auto folder =
      open_file(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (!folder) return refused_or_failed(folder.error());

  std::string temp_path = temp_template(path);
  const int temp_fd = ::mkostemp(temp_path.data(), O_CLOEXEC);
  if (temp_fd < 0) return refused_or_failed(errno);
  Fd temp(temp_fd);
  Removal removal(temp_path, watch);

  // Giving the new file another user's ownership takes privilege; without it
  // the file is written in place, where it keeps its owner.
  struct stat made {};
  if (::fstat(temp.get(), &made) != 0) return os_failure(errno);
  if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
      ::fchown(temp.get(), old.st_uid, old.st_gid) != 0) {
    return refused_or_failed(errno);
  }
  if (::fchmod(temp.get(), old.st_mode & 07777) != 0) return os_failure(errno);

  if (Result<void> stored = store(temp, content, true, calls); !stored) {
    return std::unexpected(std::move(stored.error()));
  }
  if (::rename(temp_path.c_str(), path.c_str()) != 0) return refused_or_failed(errno);
  removal.keep();
  // The new file is in place and the save done, whether or not the folder
  // syncs: some file systems cannot sync one, and a failure here undoes
  // nothing.
  (void)calls.fsync(folder->get());
  return Replacement::done;
}

}  // namespace

Result<void> write_document(const std::filesystem::path& path, std::string_view content,
                            NewFile new_file, const FileCalls& calls, const TempFileWatch& watch) {
  auto target = open_target(path, new_file);
  if (!target) return os_failure(target.error());
  if (target->created) return write_new(path, std::move(target->fd), content, calls);

  struct stat old {};
  if (::fstat(target->fd.get(), &old) != 0) return os_failure(errno);
  if (!S_ISREG(old.st_mode)) return write_special(std::move(target->fd), content, calls);
  const auto replaced = replace(final_target(path), old, content, calls, watch);
  if (!replaced) return std::unexpected(replaced.error());
  if (*replaced == Replacement::done) return {};
  return rewrite_in_place(std::move(target->fd), path, old, content, calls);
}

}  // namespace host
