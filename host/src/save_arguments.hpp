#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "result.hpp"

namespace host {

// What the page hands to the save command.
struct SaveArguments {
  std::string content;       // the whole document, stored byte for byte
  std::string default_name;  // proposed in the save panel's name field: a bare name
  std::optional<std::filesystem::path> default_folder;  // where the save panel starts
};

// Reads "content", then "defaultName", each a JSON string, then the optional
// "defaultFolder", an absolute path as a JSON string, from the arguments of a
// call of `command`; other keys are ignored. The first key that is missing
// or not as described ends the reading with a text that names it and the
// command, as does a "defaultName" that holds a NUL. Of "defaultName" only
// the last component is kept ("/" or "\\" separate), so "../x.tlxc" proposes
// "x.tlxc" and "folder/" an empty name.
Result<SaveArguments> read_save_arguments(std::string_view command, const nlohmann::json& args);

}  // namespace host
