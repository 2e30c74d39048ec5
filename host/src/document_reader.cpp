/*
 * Loads a document's whole text, or gives the reason for refusing it. The checks run from cheap to
 * costly: opening, file type, reported size, then the bytes themselves and their encoding.
 * read_document_text returns the bare reason, and read_document wraps it in a sentence that names
 * the file.
 */
#include "document_reader.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <utility>

#include "os_calls.hpp"
#include "path_text.hpp"
#include "utf8.hpp"

namespace host {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What a file that is not a regular one is, for the refusal. Sockets cannot
// be opened, and links are followed.
const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  return "a device";
}

// Reasons carry no final full stop, because read_document adds one.
std::unexpected<shell::Error> refused(const std::string& reason) { return failure(reason); }

std::unexpected<shell::Error> unreadable(int error) {
  return refused("the file could not be read: " + os_failure(error).error().message);
}

// Digits in groups of three, as in "4,194,305", whatever the locale.
std::string grouped(off_t count) {
  std::string digits = std::to_string(count);
  // Works from the right, so earlier insertions do not shift later positions: 4194305 gets commas
  // at 4 and then 1, and stops at -2. The index is signed because it can fall below zero; "999"
  // starts at 0 and gets no comma.
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return digits;
}

std::unexpected<shell::Error> too_large(off_t size) {
  return refused("it is " + grouped(size) + " bytes; the limit is 4 MiB");
}

std::unexpected<shell::Error> not_utf8(const std::string& bytes, std::size_t at) {
  char byte[8];
  // Without the cast, a signed char such as 0xE9 would be sign-extended and print as 0xFFFFFFE9.
  std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(bytes[at]));
  return refused("it is not UTF-8 text (byte " + std::string(byte) + " at offset " +
                 std::to_string(at) + ")");
}

}  // namespace

Result<std::string> read_document_text(const std::filesystem::path& path, const ReadCalls& calls) {
  const auto file = open_for_reading(path.c_str());
  if (!file) return unreadable(file.error());
  struct stat status {};
  if (::fstat(file->get(), &status) != 0) return unreadable(errno);
  if (!S_ISREG(status.st_mode)) {
    return refused(std::string("it is ") + kind_of(status.st_mode) + ", not a file");
  }
  if (status.st_size > static_cast<off_t>(kDocumentLimit)) return too_large(status.st_size);
  // Comes after the type check, so blocking reads are enabled on a regular file alone.
  if (auto blocking = make_blocking(*file); !blocking) return unreadable(blocking.error());

  auto bytes = read_at_most(*file, kDocumentLimit, calls.read);
  if (!bytes) return unreadable(bytes.error());
  // The file may have grown since the first fstat. Its size is asked again for the message, and
  // the maximum keeps the number told at 4,194,305 or more even if the file has shrunk meanwhile.
  if (bytes->size() > kDocumentLimit) {
    if (::fstat(file->get(), &status) != 0) return unreadable(errno);
    return too_large(std::max(status.st_size, static_cast<off_t>(kDocumentLimit) + 1));
  }
  // Checked before the byte-order mark is dropped, so the offset told counts from the start of the
  // file.
  if (const auto invalid = first_invalid_utf8(*bytes)) return not_utf8(*bytes, *invalid);
  if (bytes->starts_with(kByteOrderMark)) bytes->erase(0, kByteOrderMark.size());
  return std::move(*bytes);
}

Result<std::string> read_document(const std::filesystem::path& path, const ReadCalls& calls) {
  auto text = read_document_text(path, calls);
  if (text) return text;
  // The page's own form of every refusal.
  const std::string name = path_text(path.has_filename() ? path.filename() : path);
  return failure("Could not open " + name + ": " + text.error().message + ".");
}

}  // namespace host
