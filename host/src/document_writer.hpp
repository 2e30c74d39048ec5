#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "result.hpp"

namespace host {

// The calls through which a document's bytes reach the disk. Tests replace
// them to make a write fail where no real file would.
struct FileCalls {
  std::function<ssize_t(int fd, const void* data, std::size_t size)> write = ::write;
  std::function<int(int fd)> fsync = ::fsync;
  std::function<int(int fd)> close = ::close;
};

// Told of the hidden file that a replacement writes beside the document,
// from its making until it is renamed into place or removed.
struct TempFileWatch {
  std::function<void(const std::string& path)> made = [](const std::string&) {};
  std::function<void(const std::string& path)> gone = [](const std::string&) {};
};

// Who may read a file that a save creates.
enum class NewFile {
  as_umask_allows,  // mode 0666 less the umask
  owner_only,       // mode 0600 less the umask: the document holds a secret
};

// Stores `content` at `path`, creating the file with the mode that
// `new_file` says when it is absent. An existing regular file is replaced by a
// complete new file renamed over it, with the old one's owner and permission
// bits, so a failed write leaves it as it was; through a symbolic link, the
// file it leads to is replaced so, in its own folder. A file of several names
// (hard links), or in a folder that takes no new file, is rewritten in place
// once its new size is reserved, and gets its old bytes back when the writing
// fails all the same; should that fail too, the error says that the file
// could not be kept as it was. Special files take the bytes as they come.
// Opening never waits for another process: a pipe that nothing reads fails
// at once. Failures are texts such as "Permission denied (os error 13)".
Result<void> write_document(const std::filesystem::path& path, std::string_view content,
                            NewFile new_file = NewFile::as_umask_allows,
                            const FileCalls& calls = {}, const TempFileWatch& watch = {});

}  // namespace host
