#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Files and processes for tests that work on real files.
namespace test {

// A fresh folder under the system's temporary folder, removed with all it
// holds.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The host's text of an error number, in this system's own words: "Permission
// denied (os error 13)" where the system says so.
std::string os_error(int error);

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, std::string_view content);
std::set<std::string> names_in(const std::filesystem::path& folder);

// The status of the path itself, not of what a link points to.
struct stat link_status(const std::filesystem::path& path);

// Runs `body` in a forked child, so that it may change the umask, its user
// or its mounts, and returns what it returned. A child that throws or dies
// is reported as a test failure and yields null.
nlohmann::json in_child(const std::function<nlohmann::json()>& body);

#if defined(__linux__)
// For a body of in_child: mounts a tmpfs of 64 KiB on `folder` in a mount
// namespace of the child's own (Linux's), so that the test can fill it up.
// The reason when it cannot (no privilege for namespaces, say), else none.
std::optional<std::string> mount_small_file_system(const std::filesystem::path& folder);
#endif

// The user nobody, whose group has the same id.
inline constexpr uid_t kNobody = 65534;

// Makes the process the user nobody in the group nobody alone, for a body of
// in_child that root runs: permissions bind everyone but root. Throws when
// it cannot.
void become_nobody();

// Shows a table case in test output by its name; bring it in with
// `using test::PrintTo;` beside the case type.
template <class Case>
requires requires(const Case& test) { std::string_view(test.name); }
void PrintTo(const Case& test, std::ostream* out) { *out << test.name; }

}  // namespace test
