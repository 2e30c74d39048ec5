#include "last_folder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "app_settings.hpp"
#include "os_calls.hpp"
#include "shell/state_folder.hpp"
#include "utf8.hpp"

namespace host {
namespace {

constexpr const char* kKey = "lastFolder";
// More than any path; a bigger file is not ours.
constexpr std::size_t kStateLimit = 64 * 1024;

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

}  // namespace

LastFolder LastFolder::from_environment() {
  const auto folder = shell::state_folder(kSettings.product);
  if (!folder) return LastFolder(std::nullopt);
  return LastFolder(*folder / "state.json");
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
  const auto state_folder = state_file_->parent_path();
  if (!shell::make_state_folder(state_folder)) return;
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
