#pragma once

#include <filesystem>
#include <optional>

namespace host {

// The folder of the document saved or opened last, kept across runs in a
// small state file, so that the save panel starts there next time. Nothing
// about it is ever an error for the page: a state file that is missing,
// unreadable, or names a folder that is gone reads as no folder, and one that
// cannot be written is left as it was.
class LastFolder {
 public:
  // The state file under $XDG_STATE_HOME (when it is an absolute path), else
  // under ~/.local/state.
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
