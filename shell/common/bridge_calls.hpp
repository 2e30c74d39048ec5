#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "common/command_router.hpp"
#include "shell/invocation.hpp"
#include "shell/settings.hpp"

// The neutral half of the script bridge; each platform's bridge installs the
// scripts and carries the messages.
namespace shell::detail {

// The scripts for the start of every document, in order: the prototype
// freeze when the settings ask for it, the bridge's own script, then the
// facilities' scripts.
std::vector<std::string_view> document_scripts(const Settings& settings,
                                               const CommandRouter& router);

// Reads one call that the page of the window labelled `window` posted as the
// JSON text `message` while it showed `page_url`, and hands it to `router`.
// Calls are answered only while the window shows one of the application's own
// pages; a text that is not JSON, and a call without a command name, are
// refused, each with its own text. An escaped lone surrogate (half of a pair
// without the other) is read as U+FFFD. Whatever the call's handler throws
// is its answer; nothing escapes.
void receive_call(CommandRouter& router, std::string_view window, std::string_view page_url,
                  std::string_view message, std::unique_ptr<ReplyChannel> reply) noexcept;

}  // namespace shell::detail
