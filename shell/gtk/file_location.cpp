/*
 * Turns a location's URI into a local path through GIO, or into an error naming the URI when it
 * has none.
 */
#include <gio/gio.h>

#include "gtk/gobject_ptr.hpp"
#include "shell/dialog.hpp"

namespace shell {

Result<std::filesystem::path> FileLocation::to_path() const {
  const gtk::GObjectPtr<GFile> file(g_file_new_for_uri(uri_.c_str()));
  const gtk::GCharPtr path(g_file_get_path(file.get()));
  if (!path) return std::unexpected(Error{"The chosen location " + uri_ + " is not a local file"});
  return std::filesystem::path(path.get());
}

}  // namespace shell
