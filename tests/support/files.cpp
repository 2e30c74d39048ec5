/*
 * Gives tests scratch folders, whole-file reads and writes, and a way to run a body in a forked
 * child. The child sends the body's JSON result through a pipe, and the parent turns an exception
 * or a bad exit into a test failure. Mounting the small file system and becoming nobody change the
 * calling process for good, so they belong in such a body, where the change ends with the child.
 */
#include "files.hpp"

#include <grp.h>
#if defined(__linux__)
#include <sched.h>
#include <sys/mount.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include <gtest/gtest.h>

namespace test {

std::string os_error(int error) {
  return std::system_category().message(error) + " (os error " + std::to_string(error) + ")";
}

TempFolder::TempFolder() {
  std::string name = (std::filesystem::temp_directory_path() / "gcw-test-XXXXXX").native();
  // mkdtemp writes the chosen name over the X's in place, so it needs the string's own buffer.
  if (::mkdtemp(name.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp");
  }
  path_ = name;
}

TempFolder::~TempFolder() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string read_file(const std::filesystem::path& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::filesystem::path& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::set<std::string> names_in(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().native());
  }
  return names;
}

struct stat link_status(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

#if defined(__linux__)
std::optional<std::string> mount_small_file_system(const std::filesystem::path& folder) {
  // The order matters: the new namespace comes first, then its mounts are made private, so that
  // the tmpfs does not propagate back to the parent's namespace.
  if (::unshare(CLONE_NEWNS) != 0 ||
      ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
    return std::string("cannot mount a small tmpfs here: ") + std::strerror(errno);
  }
  return std::nullopt;
}
#endif

// The body must report through its return value: a gtest expectation that fails in the child marks
// only the child's copy of the test state.
nlohmann::json in_child(const std::function<nlohmann::json()>& body) {
  int ends[2];
  if (::pipe(ends) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  const pid_t child = ::fork();
  if (child < 0) throw std::system_error(errno, std::generic_category(), "fork");
  if (child == 0) {
    ::close(ends[0]);
    std::string answer;
    try {
      answer = body().dump();
    } catch (const std::exception& error) {
      answer = nlohmann::json{{"exception", error.what()}}.dump();
    }
    for (std::string_view rest = answer; !rest.empty();) {
      const ssize_t written = ::write(ends[1], rest.data(), rest.size());
      // _exit skips the exit handlers and stdio buffers that the child copied from the test
      // process.
      if (written <= 0) ::_exit(1);
      rest.remove_prefix(static_cast<std::size_t>(written));
    }
    ::_exit(0);
  }
  ::close(ends[1]);
  std::string answer;
  char buffer[4096];
  // Drains the pipe before waiting: a child whose answer exceeds the pipe's capacity blocks in
  // write until it is read, so waiting first would hang both.
  for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, got);
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  const auto result = nlohmann::json::parse(answer, nullptr, false);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || result.is_discarded()) {
    ADD_FAILURE() << "child process failed (wait status " << status << "): " << answer;
    return nullptr;
  }
  // The key "exception" is reserved: a body that returns an object with it counts as having
  // thrown.
  if (result.contains("exception")) {
    ADD_FAILURE() << "child process threw: " << result["exception"];
    return nullptr;
  }
  return result;
}

void become_nobody() {
  // The user id goes last, since giving up root also gives up the right to change the groups.
  if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
    throw std::runtime_error(std::string("cannot become nobody: ") + std::strerror(errno));
  }
}

}  // namespace test
