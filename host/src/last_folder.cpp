/*
 * Keeps one folder path in a small JSON state file. The file's place is worked out from the
 * environment when the object is made, and without one both reading and remembering do nothing.
 * Reading checks each thing it finds and gives no folder on a mismatch, while remembering gives up
 * silently at the first failure.
 */
#include "last_folder.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "os_calls.hpp"
#include "utf8.hpp"

namespace host {
namespace {

constexpr const char* kKey = "lastFolder";
// More than any path; a bigger file is not ours.
constexpr std::streamsize kStateLimit = 64 * 1024;

std::optional<std::filesystem::path> absolute_variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return std::nullopt;
  return std::filesystem::path(value);
}

std::optional<std::filesystem::path> home() {
  if (auto from_variable = absolute_variable("HOME")) return from_variable;
  // The password entry lies in static storage that a later call may overwrite, so its folder is
  // copied into a path before returning.
  const passwd* user = ::getpwuid(::getuid());
  if (!user || !user->pw_dir || user->pw_dir[0] != '/') return std::nullopt;
  return std::filesystem::path(user->pw_dir);
}

std::optional<std::string> read_small_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // One byte more than the limit is asked for: a file of 65,536 bytes still passes, and a longer
  // one shows itself by a count of 65,537.
  std::string text(kStateLimit + 1, '\0');
  in.read(text.data(), kStateLimit + 1);
  // A file shorter than the buffer sets eofbit and failbit, which is the usual case here, so only
  // badbit counts as a failed read.
  if (in.bad() || in.gcount() > kStateLimit) return std::nullopt;
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

}  // namespace

LastFolder LastFolder::from_environment() {
  auto state_home = absolute_variable("XDG_STATE_HOME");
  if (!state_home) {
    const auto user_home = home();
    if (!user_home) return LastFolder(std::nullopt);
    state_home = *user_home / ".local" / "state";
  }
  return LastFolder(*state_home / "global-config-wizard" / "state.json");
}

std::optional<std::filesystem::path> LastFolder::read() const {
  if (!state_file_) return std::nullopt;
  const auto text = read_small_file(*state_file_);
  if (!text) return std::nullopt;
  // With exceptions off, malformed text gives a discarded value, which is not an object and fails
  // the next check. The key must be looked for before it is indexed, as a const object has no
  // defined result for a missing one.
  const auto state = nlohmann::json::parse(*text, nullptr, false);
  if (!state.is_object() || !state.contains(kKey) || !state[kKey].is_string()) return std::nullopt;
  std::filesystem::path folder(state[kKey].get<std::string>());
  std::error_code unreadable;
  if (!folder.is_absolute() || !std::filesystem::is_directory(folder, unreadable)) {
    return std::nullopt;
  }
  return folder;
}

void LastFolder::remember(const std::filesystem::path& document) const {
  const auto folder = document.parent_path();
  // JSON holds text: a folder whose name is not UTF-8 is not remembered.
  if (!state_file_ || !folder.is_absolute() || first_invalid_utf8(folder.native())) return;
  std::error_code failed;
  const auto state_folder = state_file_->parent_path();
  // Only the parents are made here, with default permissions; the last folder is left to mkdir,
  // which sets its mode at creation.
  std::filesystem::create_directories(state_folder.parent_path(), failed);
  // The program's own folder there is for its user alone.
  if (failed || (::mkdir(state_folder.c_str(), 0700) != 0 && errno != EEXIST)) return;
  // Written beside it and renamed over it: a reader never sees half a file.
  std::string temp = (state_folder / ".state.json.XXXXXX").native();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return;
  const std::string text = nlohmann::json{{kKey, folder.native()}}.dump() + "\n";
  bool written = true;
  for (std::string_view rest = text; written && !rest.empty();) {
    const ssize_t done = retrying([&] { return ::write(fd, rest.data(), rest.size()); });
    written = done > 0;
    if (written) rest.remove_prefix(static_cast<std::size_t>(done));
  }
  // The close stands first so that the descriptor is closed even after a failed write.
  written = ::close(fd) == 0 && written;
  if (!written || ::rename(temp.c_str(), state_file_->c_str()) != 0) ::unlink(temp.c_str());
}

}  // namespace host
