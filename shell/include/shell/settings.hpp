#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "shell/image.hpp"

// The application's fixed configuration, compiled in as one constant. Every
// field has the shell's default; an application states only what differs.
namespace shell {

struct ProductInfo {
  std::string_view name{};
  std::string_view version{};
  std::string_view identifier{};  // reverse-DNS application identifier
  // The executable's name, which names the program's state folder on XDG
  // systems (shell/state_folder.hpp), where the shell keeps the answers of a
  // page that ended twice in a row for the next start; empty: the program
  // keeps nothing between runs.
  std::string_view program{};
};

struct WindowSettings {
  std::string_view label{};
  std::string_view url{};  // application path of the window's content
  std::string_view title{};
  int width = 800;  // content area, in logical pixels
  int height = 600;
  bool create_at_start = true;
  bool center = false;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool visible = true;
  bool focus = true;
  bool decorations = true;
  bool file_drop = true;
};

struct SecuritySettings {
  std::optional<std::string_view> content_security_policy{};
  bool freeze_prototype = false;
};

// Permissions granted to the application's own pages in the listed windows
// (no other page reaches the bridge). Permission identifiers name a single
// command ("dialog:allow-save") or a set ("dialog:default"); the host's own
// commands go by "host" ("host:allow-save_config", "host:default").
struct Grant {
  std::span<const std::string_view> windows{};
  std::span<const std::string_view> permissions{};
};

struct Settings {
  ProductInfo product{};
  std::span<const WindowSettings> windows{};
  bool bridge = false;
  SecuritySettings security{};
  std::span<const Grant> grants{};
  // The application's icon, where the platform shows one at run time (on
  // every window's frame, say). Empty: the platform's own.
  Image icon{};
};

}  // namespace shell
