#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/error.hpp"
#include "shell/facility.hpp"

namespace shell {

// A choice of the files that a panel offers: a name for people and the file
// name extensions that it admits, without their dot ("plist"). No extensions:
// every file.
struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;

  bool operator==(const FileFilter&) const = default;
};

// What the save panel is to offer. Unset fields take the facility's defaults.
struct SaveRequest {
  // The name proposed: UTF-8 text, or the bytes of an existing file's name
  // that are not, which the panel shows as well as it can and gives back
  // byte for byte while the name shown is left as it is.
  std::optional<std::string> file_name;
  std::optional<std::string> title;
  std::vector<FileFilter> filters;  // the first one chosen
  // Added, after a dot, to a chosen name that has no extension, before the
  // panel asks whether to replace an existing file: the question is about the
  // file that is really written. A name with any extension stays as typed.
  std::optional<std::string> default_extension;  // without its dot: "tlxc"
  std::optional<std::filesystem::path> directory;
  std::optional<bool> can_create_directories;
  std::optional<std::string> parent_window;  // a window label
};

// What the open panel is to offer: one existing file to choose. Unset fields
// take the facility's defaults.
struct OpenRequest {
  std::optional<std::string> title;
  std::vector<FileFilter> filters;
  std::optional<std::filesystem::path> directory;
  std::optional<std::string> parent_window;  // a window label
};

// A location that the user chose in a file panel, as a URI.
class FileLocation {
 public:
  explicit FileLocation(std::string uri) : uri_(std::move(uri)) {}

  // The file: URI of an absolute local path, every byte but the unreserved
  // ones and "/" percent-encoded; to_path() gives the path back.
  static FileLocation of_path(const std::filesystem::path& path);

  const std::string& uri() const { return uri_; }

  // The local file-system path of the location; an error when it names no
  // local file.
  Result<std::filesystem::path> to_path() const;

 private:
  std::string uri_;
};

// The native file-dialog facility.
class DialogFacility : public Facility {
 public:
  static constexpr std::string_view kName = "dialog";

  std::string_view name() const final { return kName; }

  // Shows the save panel on the main thread, attached to the main window, and
  // blocks the calling worker thread until it is answered. No location means
  // that the user cancelled.
  virtual Result<std::optional<FileLocation>> save(SaveRequest request) = 0;

  // The same for the open panel: the chosen file, or none when the user
  // cancelled.
  virtual Result<std::optional<FileLocation>> open(OpenRequest request) = 0;
};

std::unique_ptr<DialogFacility> make_dialog_facility();

}  // namespace shell
