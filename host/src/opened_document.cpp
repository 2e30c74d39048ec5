/*
 * Holds one path under a mutex, each remember replacing the last, and returns it only for a
 * matching folder and name.
 */
#include "opened_document.hpp"

#include "path_text.hpp"

namespace host {

void OpenedDocument::remember(const std::filesystem::path& path) {
  std::lock_guard lock(mutex_);
  path_ = path;
}

std::optional<std::filesystem::path> OpenedDocument::told_as(std::string_view folder,
                                                             std::string_view name) const {
  std::lock_guard lock(mutex_);
  // Compared as text, since replaced bytes cannot be turned back.
  if (!path_ || path_text(path_->parent_path()) != folder || path_text(path_->filename()) != name) {
    return std::nullopt;
  }
  return path_;
}

}  // namespace host
