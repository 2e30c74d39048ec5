#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "result.hpp"

namespace host {

// A kind of document that the page saves.
struct DocumentType {
  std::string_view extension;    // without its dot
  std::string_view filter_name;  // in the save panel
};

inline constexpr DocumentType kDocumentTypes[] = {
    {"tlxc", "Global config (*.tlxc)"},
    {"plist", "Managed app configuration (*.plist)"},
};

// What the page hands to the save command.
struct SaveArguments {
  std::string content;       // the whole document, stored byte for byte
  std::string default_name;  // proposed in the save panel's name field: a bare name
  std::optional<std::filesystem::path> default_folder;  // where the save panel starts
  std::optional<DocumentType> type{};  // offered, and added to a name without an extension
  bool owner_only = false;             // a new file is for its owner alone: it holds a password
};

// Reads "content", then "defaultName", each a JSON string, then the optional
// "defaultFolder", an absolute path as a JSON string, the optional
// "extension", one of kDocumentTypes' as a JSON string ("tlxc"), and the
// optional "ownerOnly", a JSON boolean, from the arguments of a call of
// `command`; other keys are ignored. The first key that is missing
// or not as described ends the reading with a text that names it and the
// command, as does a "defaultName" that holds a NUL. Of "defaultName" only
// the last component is kept ("/" or "\\" separate), so "../x.tlxc" proposes
// "x.tlxc" and "folder/" an empty name.
Result<SaveArguments> read_save_arguments(std::string_view command, const nlohmann::json& args);

}  // namespace host
