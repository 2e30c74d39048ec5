#include "common/command_router.hpp"

#include <algorithm>

#include "common/app_info_facility.hpp"
#include "common/window_facility.hpp"

namespace shell::detail {
namespace {

bool valid_facility_name(std::string_view name) {
  return !name.empty() && name.find_first_of(".:") == std::string_view::npos;
}

std::vector<const Facility*> pointers(const std::vector<std::unique_ptr<Facility>>& owned) {
  std::vector<const Facility*> out;
  for (const auto& facility : owned) out.push_back(facility.get());
  return out;
}

}  // namespace

CommandRouter::CommandRouter(std::vector<std::unique_ptr<Facility>> facilities,
                             CommandHandler handler, PanelHost* panels)
    : facilities_(std::move(facilities)), handler_(std::move(handler)), panels_(panels) {}

CommandRouter::~CommandRouter() = default;

Facility* CommandRouter::find_facility(std::string_view name) const {
  for (const auto* list : {&builtins_, &facilities_}) {
    for (const auto& facility : *list) {
      if (facility->name() == name) return facility.get();
    }
  }
  return nullptr;
}

Result<void> CommandRouter::initialise(const Settings& settings) {
  const AppHandle self = handle();
  builtins_.push_back(make_app_info_facility(settings.product));
  builtins_.push_back(make_window_facility());
  std::vector<std::string_view> names;
  for (const auto* list : {&builtins_, &facilities_}) {
    for (const auto& facility : *list) {
      const auto name = facility->name();
      if (!valid_facility_name(name)) {
        return std::unexpected(
            Error{"A facility has the invalid name \"" + std::string(name) + "\""});
      }
      if (std::ranges::find(names, name) != names.end()) {
        return std::unexpected(Error{"Two facilities are named \"" + std::string(name) + "\""});
      }
      names.push_back(name);
    }
  }
  auto permissions =
      Permissions::resolve(settings.grants, pointers(builtins_), pointers(facilities_));
  if (!permissions) return std::unexpected(permissions.error());
  permissions_ = std::move(*permissions);
  for (const auto* list : {&builtins_, &facilities_}) {
    for (const auto& facility : *list) {
      if (auto done = facility->initialise(self); !done) {
        return std::unexpected(Error{"The " + std::string(facility->name()) +
                                     " facility could not start: " + done.error().message});
      }
    }
  }
  return {};
}

void CommandRouter::dispatch(Invocation invocation) const {
  const std::string_view command = invocation.command;
  if (const auto dot = command.find('.'); dot != std::string_view::npos) {
    if (auto* facility = find_facility(command.substr(0, dot))) {
      const auto name = command.substr(dot + 1);
      const auto commands = facility->page_commands();
      if (std::ranges::find(commands, name, &PageCommand::name) != commands.end()) {
        if (!permissions_.allows(invocation.access.window_label, facility->name(), name)) {
          std::move(invocation.responder)
              .reject("Command " + invocation.command + " is not allowed in window " +
                      invocation.access.window_label);
          return;
        }
        if (facility->handle(invocation) == Handled::yes) return;
      }
      std::move(invocation.responder).reject("Command " + invocation.command + " not found");
      return;
    }
  }
  if (handler_ && handler_(invocation) == Handled::yes) return;
  std::move(invocation.responder).reject("Command " + invocation.command + " not found");
}

std::vector<std::string_view> CommandRouter::page_scripts() const {
  std::vector<std::string_view> scripts;
  for (const auto* list : {&builtins_, &facilities_}) {
    for (const auto& facility : *list) {
      if (!facility->page_script().empty()) scripts.push_back(facility->page_script());
    }
  }
  return scripts;
}

void CommandRouter::shutdown() {
  for (const auto* list : {&builtins_, &facilities_}) {
    for (const auto& facility : *list) facility->shutdown();
  }
  runtime_.close();
  panels_ = nullptr;
}

}  // namespace shell::detail
