/*
 * Finds the folder for a program's state and, separately, makes it. state_folder() only computes a
 * path from the environment or the user database; make_state_folder() touches the disk.
 */
#include "shell/state_folder.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace shell {
namespace {

std::optional<std::filesystem::path> absolute_variable(const char* name) {
  const char* value = std::getenv(name);
  // An empty or relative value counts as unset.
  if (!value || value[0] != '/') return std::nullopt;
  return std::filesystem::path(value);
}

std::optional<std::filesystem::path> home() {
  if (auto from_variable = absolute_variable("HOME")) return from_variable;
  const passwd* user = ::getpwuid(::getuid());
  if (!user || !user->pw_dir || user->pw_dir[0] != '/') return std::nullopt;
  return std::filesystem::path(user->pw_dir);
}

}  // namespace

std::optional<std::filesystem::path> state_folder(const ProductInfo& product) {
  // An empty name would yield the parent folder that other programs share.
  if (product.program.empty()) return std::nullopt;
#if defined(__APPLE__)
  const auto user_home = home();
  if (!user_home || product.identifier.empty()) return std::nullopt;
  return *user_home / "Library" / "Application Support" / std::string(product.identifier);
#else
  auto state_home = absolute_variable("XDG_STATE_HOME");
  if (!state_home) {
    const auto user_home = home();
    if (!user_home) return std::nullopt;
    state_home = *user_home / ".local" / "state";
  }
  return *state_home / std::string(product.program);
#endif
}

// Makes missing parents from the top: "/a/b" tries "/", "/a", then "/a/b". Mode 0700 affects new
// folders only.
bool make_state_folder(const std::filesystem::path& folder) {
  std::filesystem::path made;
  for (const auto& part : folder) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  // EEXIST also comes from a plain file, so the end result is checked, without throwing.
  std::error_code failed;
  return std::filesystem::is_directory(folder, failed);
}

}  // namespace shell
