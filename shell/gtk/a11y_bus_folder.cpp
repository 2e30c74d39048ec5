#include "gtk/a11y_bus_folder.hpp"

#include <glib.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "gtk/gobject_ptr.hpp"

namespace shell::gtk {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAddressVariable = "WEBKIT_A11Y_BUS_ADDRESS";
constexpr const char* kOwnerFile = "owner";

// A process as "<pid> <start time>": the start time (in clock ticks since
// boot) tells a process apart from a later one that got the same number.
std::optional<std::string> process_identity(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name, in parentheses, may hold spaces; the fields after it
  // do not. The start time is the 22nd field, the 20th after it.
  const auto name_end = text.rfind(')');
  if (name_end == std::string::npos) return std::nullopt;
  std::istringstream fields(text.substr(name_end + 1));
  std::string field;
  for (int index = 3; index <= 22 && fields >> field; ++index) {
    if (index == 22) return pid + " " + field;
  }
  return std::nullopt;
}

bool owner_is_gone(const fs::path& folder) {
  std::ifstream owner(folder / kOwnerFile);
  std::string pid, start;
  // A folder without a readable owner is one being made right now, or one
  // from before owners were written down: only the first is left alone.
  if (!(owner >> pid >> start)) {
    std::error_code error;
    const auto age = fs::file_time_type::clock::now() - fs::last_write_time(folder, error);
    return !error && age > std::chrono::minutes(1);
  }
  return process_identity(pid) != pid + " " + start;
}

// Folders of this program whose owner process is gone, with whatever a proxy
// left in them.
void remove_stale_folders(const fs::path& runtime, const std::string& prefix) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(runtime, error)) {
    const auto name = entry.path().filename().string();
    if (!name.starts_with(prefix) || !entry.is_directory(error) || entry.is_symlink(error))
      continue;
    if (!owner_is_gone(entry.path())) continue;
    fs::remove_all(entry.path(), error);
  }
}

bool accessibility_turned_off() {
  const char* no_bridge = std::getenv("NO_AT_BRIDGE");
  return no_bridge && std::string_view(no_bridge) == "1";
}

}  // namespace

std::unique_ptr<A11yBusFolder> A11yBusFolder::prepare(std::string_view program) {
  if (std::getenv(kAddressVariable) || accessibility_turned_off()) return nullptr;
  const fs::path runtime = g_get_user_runtime_dir();
  const std::string prefix = std::string(program) + "-a11y-";
  remove_stale_folders(runtime, prefix);

  const GCharPtr folder(g_build_filename(runtime.c_str(), (prefix + "XXXXXX").c_str(), nullptr));
  if (!g_mkdtemp_full(folder.get(), 0700)) return nullptr;
  std::unique_ptr<A11yBusFolder> made(new A11yBusFolder(folder.get()));
  const auto self = process_identity(std::to_string(getpid()));
  std::ofstream owner(fs::path(made->path_) / kOwnerFile);
  if (!self || !(owner << *self << '\n') || !owner.flush()) return nullptr;
  setenv(kAddressVariable, ("unix:path=" + made->socket()).c_str(), 1);
  return made;
}

A11yBusFolder::~A11yBusFolder() {
  g_unlink(socket().c_str());
  g_unlink((path_ + "/" + kOwnerFile).c_str());
  g_rmdir(path_.c_str());
}

}  // namespace shell::gtk
