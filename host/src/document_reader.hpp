#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "result.hpp"

namespace host {

// The most that a document may hold, in bytes: 4 MiB.
inline constexpr std::size_t kDocumentLimit = 4 << 20;

// The call through which a document's bytes are read. Tests replace it to
// feed a file that grows while it is read.
struct ReadCalls {
  std::function<ssize_t(int fd, void* data, std::size_t size)> read = ::read;
};

// The text of the regular file at `path`: at most kDocumentLimit bytes of
// UTF-8, a leading byte-order mark dropped. Never waits for another process,
// as opening a named pipe or a device might. Failures are the page's texts,
// naming the file and what was wrong: "Could not open notes: it is a folder,
// not a file.", "Could not open big.tlxc: it is 5,000,000 bytes; the limit
// is 4 MiB.", "Could not open a.tlxc: it is not UTF-8 text (byte 0xE9 at
// offset 12).", "Could not open a.tlxc: the file could not be read:
// Permission denied (os error 13)."
Result<std::string> read_document(const std::filesystem::path& path, const ReadCalls& calls = {});

// The same text, refused with the reason alone ("it is a folder, not a
// file"), for a caller that names the file in its own way.
Result<std::string> read_document_text(const std::filesystem::path& path,
                                       const ReadCalls& calls = {});

}  // namespace host
