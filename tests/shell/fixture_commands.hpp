#pragma once

// The commands of the shell's tests in a window, on any harness.

#include <string>

#include "shell/dialog.hpp"

namespace test {

// The host commands that handle_fixture_call() takes.
inline constexpr shell::PageCommand kFixtureCommands[] = {
    {"echo"}, {"fail"}, {"whoami"}, {"ignore"}};

// A handler for the calls that the bridge's tests make.
inline shell::Handled handle_fixture_call(shell::Invocation invocation) {
  const auto& name = invocation.command;
  if (name == "echo") {
    std::move(invocation.responder).resolve(invocation.args);
  } else if (name == "fail") {
    std::move(invocation.responder).reject(invocation.args);
  } else if (name == "whoami") {
    std::move(invocation.responder)
        .resolve(
            {{"window", invocation.access.window_label}, {"origin", invocation.access.origin}});
  } else if (name == "ignore") {
    // Handled, but never answered.
  } else {
    return shell::Handled::no;
  }
  return shell::Handled::yes;
}

using FileAnswer = shell::Result<std::optional<shell::FileLocation>>;

// The save panel, preset with the file name in the arguments.
inline FileAnswer ask_save(shell::DialogFacility& dialog, const shell::Json& args) {
  shell::SaveRequest request;
  request.file_name = args.value("name", "");
  return dialog.save(std::move(request));
}

// The open panel for configuration documents, starting in the folder in the
// arguments.
inline FileAnswer ask_open(shell::DialogFacility& dialog, const shell::Json& args) {
  shell::OpenRequest request;
  request.filters = {{"Configuration documents", {"tlxc", "plist"}}, {"All files", {}}};
  if (args.contains("folder")) request.directory = args["folder"].get<std::string>();
  return dialog.open(std::move(request));
}

}  // namespace test
