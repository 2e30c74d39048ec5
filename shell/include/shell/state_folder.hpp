#pragma once

#include <filesystem>
#include <optional>

#include "shell/settings.hpp"

// The program's own folder for what it keeps between runs.
namespace shell {

// On macOS ~/Library/Application Support/<the product's identifier>; on
// Linux and other XDG systems $XDG_STATE_HOME (when it is an absolute path),
// else ~/.local/state, then a folder named as the program. None without a
// home, or for a product without a program name.
std::optional<std::filesystem::path> state_folder(const ProductInfo& product);

// Makes `folder` and each folder above it that is missing for its user alone
// (0700), as the XDG base directories are. False when it is no folder then.
bool make_state_folder(const std::filesystem::path& folder);

}  // namespace shell
