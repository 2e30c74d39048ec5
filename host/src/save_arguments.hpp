#pragma once

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace host {

inline constexpr std::string_view kSaveCommand = "save_config";

// What the page hands to the save command.
struct SaveArguments {
  std::string content;       // the whole document, stored byte for byte
  std::string default_name;  // proposed in the save panel's name field
};

// Reads "content", then "defaultName", each a JSON string; other keys are
// ignored. The first key that is missing or not a string ends the reading
// with a text that names it and the command.
std::expected<SaveArguments, std::string> read_save_arguments(const nlohmann::json& args);

}  // namespace host
