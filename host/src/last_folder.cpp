#include "last_folder.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "os_calls.hpp"
#include "product.hpp"
#include "utf8.hpp"

namespace host {
namespace {

constexpr const char* kKey = "lastFolder";
// More than any path; a bigger file is not ours.
constexpr std::size_t kStateLimit = 64 * 1024;

std::optional<std::filesystem::path> absolute_variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return std::nullopt;
  return std::filesystem::path(value);
}

std::optional<std::filesystem::path> home() {
  if (auto from_variable = absolute_variable("HOME")) return from_variable;
  const passwd* user = ::getpwuid(::getuid());
  if (!user || !user->pw_dir || user->pw_dir[0] != '/') return std::nullopt;
  return std::filesystem::path(user->pw_dir);
}

// Read as documents are: never waiting for another process (a named pipe
// there would hold up every save and open), regular files only, bounded.
std::optional<std::string> read_small_file(const std::filesystem::path& path) {
  const auto file = open_for_reading(path.c_str());
  struct stat status {};
  if (!file || ::fstat(file->get(), &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_size > static_cast<off_t>(kStateLimit) || !make_blocking(*file)) {
    return std::nullopt;
  }
  auto text = read_at_most(*file, kStateLimit);
  if (!text || text->size() > kStateLimit) return std::nullopt;
  return std::move(*text);
}

// The folders that hold the program's state, each made for its user alone
// when it is missing, as the XDG base directories are. False when one cannot
// be made.
bool make_private_folders(const std::filesystem::path& folder) {
  std::filesystem::path made;
  for (const auto& part : folder) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  std::error_code failed;
  return std::filesystem::is_directory(folder, failed);
}

// Where the program keeps its state on this platform, named by the product.
std::optional<std::filesystem::path> state_folder() {
#if defined(__APPLE__)
  const auto user_home = home();
  if (!user_home) return std::nullopt;
  return *user_home / "Library" / "Application Support" / std::string(product::kIdentifier);
#else
  auto state_home = absolute_variable("XDG_STATE_HOME");
  if (!state_home) {
    const auto user_home = home();
    if (!user_home) return std::nullopt;
    state_home = *user_home / ".local" / "state";
  }
  return *state_home / std::string(product::kProgram);
#endif
}

}  // namespace

LastFolder LastFolder::from_environment() {
  const auto folder = state_folder();
  if (!folder) return LastFolder(std::nullopt);
  return LastFolder(*folder / "state.json");
}

std::optional<std::filesystem::path> LastFolder::read() const {
  if (!state_file_) return std::nullopt;
  const auto text = read_small_file(*state_file_);
  if (!text) return std::nullopt;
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
  const auto state_folder = state_file_->parent_path();
  if (!make_private_folders(state_folder)) return;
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
  written = ::close(fd) == 0 && written;
  if (!written || ::rename(temp.c_str(), state_file_->c_str()) != 0) ::unlink(temp.c_str());
}

}  // namespace host
