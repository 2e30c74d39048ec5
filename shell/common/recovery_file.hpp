#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/settings.hpp"

namespace shell::detail {

// The file in the program's state folder that holds the answers of a page
// that ended twice in a row, for the next start to offer them. Readable by
// its owner alone, and always whole: it is written beside its place and
// renamed there.
class RecoveryFile {
 public:
  // The file in the product's state folder (shell/state_folder.hpp); none
  // when it has none.
  static std::optional<RecoveryFile> in_state_folder(const ProductInfo& product);

  explicit RecoveryFile(std::filesystem::path path) : path_(std::move(path)) {}

  // False when it could not be written whole.
  bool write(std::string_view text) const;

  // Its text, when it is a regular file of at most `most_bytes`.
  std::optional<std::string> read(std::size_t most_bytes) const;

  void remove() const;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace shell::detail
