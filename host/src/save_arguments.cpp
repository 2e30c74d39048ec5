#include "save_arguments.hpp"

#include <utility>

namespace host {
namespace {

std::string described(std::string_view command, const char* key) {
  return "argument \"" + std::string(key) + "\" of command \"" + std::string(command) + "\"";
}

Result<std::string> read_text(std::string_view command, const nlohmann::json& args,
                              const char* key) {
  const auto found = args.find(key);
  if (found == args.end()) return failure("missing " + described(command, key));
  if (!found->is_string()) {
    return failure("invalid " + described(command, key) + ": expected a string");
  }
  return found->get<std::string>();
}

// The panel's name field takes a path as well as a name, so only the last
// component goes there: Return would otherwise save outside the folder that
// the panel shows. Either slash separates, as the page may come from any
// system.
std::string last_component(std::string_view name) {
  const auto slash = name.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

// Absent, or an absolute folder: a relative one would depend on the host's
// working folder, of which the page knows nothing.
Result<std::optional<std::filesystem::path>> read_folder(std::string_view command,
                                                         const nlohmann::json& args,
                                                         const char* key) {
  if (!args.contains(key)) return std::nullopt;
  auto text = read_text(command, args, key);
  if (!text) return std::unexpected(std::move(text.error()));
  if (text->find('\0') != std::string::npos) {
    return failure("invalid " + described(command, key) +
                   ": a folder path cannot hold a NUL character");
  }
  std::filesystem::path folder(std::move(*text));
  if (!folder.is_absolute()) {
    return failure("invalid " + described(command, key) + ": expected an absolute path");
  }
  return folder;
}

Result<std::optional<DocumentType>> read_type(std::string_view command,
                                              const nlohmann::json& args) {
  constexpr const char* kKey = "extension";
  if (!args.contains(kKey)) return std::nullopt;
  auto text = read_text(command, args, kKey);
  if (!text) return std::unexpected(std::move(text.error()));
  for (const auto& type : kDocumentTypes) {
    if (*text == type.extension) return type;
  }
  std::string known;
  for (const auto& type : kDocumentTypes) {
    known += (known.empty() ? "\"" : " or \"") + std::string(type.extension) + "\"";
  }
  return failure("invalid " + described(command, kKey) + ": expected " + known);
}

Result<bool> read_flag(std::string_view command, const nlohmann::json& args, const char* key) {
  const auto found = args.find(key);
  if (found == args.end()) return false;
  if (!found->is_boolean()) {
    return failure("invalid " + described(command, key) + ": expected true or false");
  }
  return found->get<bool>();
}

}  // namespace

Result<SaveArguments> read_save_arguments(std::string_view command, const nlohmann::json& args) {
  if (!args.is_object()) {
    return failure("invalid arguments of command \"" + std::string(command) +
                   "\": expected an object");
  }
  auto content = read_text(command, args, "content");
  if (!content) return std::unexpected(std::move(content.error()));
  auto default_name = read_text(command, args, "defaultName");
  if (!default_name) return std::unexpected(std::move(default_name.error()));
  // On its way to the system a name ends at a NUL, which would cut it short
  // without a word.
  if (default_name->find('\0') != std::string::npos) {
    return failure("invalid " + described(command, "defaultName") +
                   ": a file name cannot hold a NUL character");
  }
  auto default_folder = read_folder(command, args, "defaultFolder");
  if (!default_folder) return std::unexpected(std::move(default_folder.error()));
  auto type = read_type(command, args);
  if (!type) return std::unexpected(std::move(type.error()));
  auto owner_only = read_flag(command, args, "ownerOnly");
  if (!owner_only) return std::unexpected(std::move(owner_only.error()));
  return SaveArguments{std::move(*content), last_component(*default_name),
                       std::move(*default_folder), *type, *owner_only};
}

}  // namespace host
