#pragma once

#include <filesystem>
#include <optional>

namespace host {

// The folder of the document saved or opened last, kept across runs in a
// small state file, so that the save panel starts there next time. Nothing
// about it is ever an error for the page: a state file that is missing,
// unreadable, or names a folder that is gone reads as no folder, and one that
// cannot be written is left as it was. A state file that is no regular file
// (a named pipe, say) reads as none at once.
class LastFolder {
 public:
  // The state file in the program's state folder (shell/state_folder.hpp),
  // whose folders it makes for its user alone.
  static LastFolder from_environment();

  explicit LastFolder(std::optional<std::filesystem::path> state_file)
      : state_file_(std::move(state_file)) {}

  // The remembered folder while it still exists as a folder.
  std::optional<std::filesystem::path> read() const;

  // Remembers the folder of `document`.
  void remember(const std::filesystem::path& document) const;

 private:
  std::optional<std::filesystem::path> state_file_;  // none without any home
};

}  // namespace host
