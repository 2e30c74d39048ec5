/*
 * Decides who answers a page's call and whether the calling window may make it. initialise()
 * checks the names, resolves the grants against the commands on offer and only then starts the
 * facilities; dispatch() relies on those checks when it splits a command into a set and a name.
 * The shell's own facilities come before the application's in every walk through both lists. Each
 * call's CallReply takes only the first answer, which lets dispatch() reject after a handler has
 * already answered.
 */
#include "common/command_router.hpp"

#include <algorithm>

#include "common/app_info_facility.hpp"
#include "common/call_guard.hpp"
#include "common/window_facility.hpp"

namespace shell::detail {
namespace {

// dispatch() cuts a command at its first dot, so a facility named "a.b" could not be reached:
// "a.b.save" would look for "a".
bool valid_facility_name(std::string_view name) {
  return !name.empty() && name.find_first_of(".:") == std::string_view::npos;
}

// A dotted name would address a facility.
bool valid_host_command_name(std::string_view name) {
  return !name.empty() && name.find('.') == std::string_view::npos;
}

std::vector<CommandSet> command_sets(const std::vector<std::unique_ptr<Facility>>& owned) {
  std::vector<CommandSet> sets;
  for (const auto& facility : owned) sets.push_back({facility->name(), facility->page_commands()});
  return sets;
}

}  // namespace

CommandRouter::CommandRouter(std::vector<std::unique_ptr<Facility>> facilities,
                             HostCommands host_commands, PanelHost* panels)
    : facilities_(std::move(facilities)),
      host_commands_(std::move(host_commands)),
      panels_(panels) {}

CommandRouter::~CommandRouter() = default;

// The router keeps ownership of the facility it returns. Names are unique once initialise() has
// succeeded, so the first match is the only one.
Facility* CommandRouter::find_facility(std::string_view name) const {
  for (const auto* list : {&builtins_, &facilities_}) {
    for (const auto& facility : *list) {
      if (facility->name() == name) return facility.get();
    }
  }
  return nullptr;
}

Result<void> CommandRouter::initialise(const Settings& settings) {
  // handle() uses shared_from_this(), so a shared_ptr must already own the router; that is why
  // this cannot happen in the constructor.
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
      if (name == kHostCommandsName) {
        return std::unexpected(Error{"No facility may be named \"" + std::string(name) +
                                     "\", the grants' name for the host's own commands"});
      }
      if (std::ranges::find(names, name) != names.end()) {
        return std::unexpected(Error{"Two facilities are named \"" + std::string(name) + "\""});
      }
      names.push_back(name);
    }
  }
  for (const auto& command : host_commands_.names) {
    if (!valid_host_command_name(command.name)) {
      return std::unexpected(
          Error{"A host command has the invalid name \"" + std::string(command.name) + "\""});
    }
  }
  // The host's commands join as one more set under a reserved name, which is why the loop above
  // refuses a facility of that name.
  auto others = command_sets(facilities_);
  others.push_back({kHostCommandsName, host_commands_.names});
  auto permissions = Permissions::resolve(settings.grants, command_sets(builtins_), others);
  if (!permissions) return std::unexpected(permissions.error());
  permissions_ = std::move(*permissions);
  // Names and grants have passed by now, so a wrong setting starts no facility at all. A facility
  // that fails here ends the loop, while those before it have already started.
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
  // Taken before the invocation moves away, so that the call can still be answered once the
  // handler owns the responder.
  const auto reply = ResponderAccess::reply(invocation.responder);
  // Views into the invocation, which moves to the handler below; none is
  // used after that.
  const std::string_view command = invocation.command;
  const std::string_view window = invocation.access.window_label;
  Facility* facility = nullptr;
  std::string_view set = kHostCommandsName;
  std::string_view name = command;
  // "dialog.save" gives the set "dialog" and the name "save". If no facility has the prefix, the
  // whole text stays the name and is looked up among the host's commands, which have no dots, so
  // it ends as not found.
  if (const auto dot = command.find('.'); dot != std::string_view::npos) {
    facility = find_facility(command.substr(0, dot));
    if (facility) {
      set = facility->name();
      name = command.substr(dot + 1);
    }
  }
  const auto commands = facility ? facility->page_commands() : host_commands_.names;
  // Tested before the grant, so a mistyped command is reported as not found and not as forbidden.
  if (std::ranges::find(commands, name, &PageCommand::name) == commands.end()) {
    reply->reject("Command " + reply->command() + " not found");
    return;
  }
  if (!permissions_.allows(window, set, name)) {
    reply->reject("Command " + reply->command() + " is not allowed in window " +
                  std::string(window));
    return;
  }
  auto handled = Handled::no;
  run_for_call(reply, [&] {
    if (facility) {
      handled = facility->handle(std::move(invocation));
    } else if (host_commands_.handler) {
      handled = host_commands_.handler(std::move(invocation));
    }
  });
  // A handler that threw also leaves `handled` at no, but run_for_call has then rejected the call
  // with the exception's text, and this second answer goes nowhere.
  if (handled == Handled::no) reply->reject("Command " + reply->command() + " not found");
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
  // Facilities end first, while the panel host is still there: the dialog facility closes its open
  // panels through it and wakes the workers that wait for them.
  for (const auto* list : {&builtins_, &facilities_}) {
    for (const auto& facility : *list) facility->shutdown();
  }
  runtime_.close();
  panels_ = nullptr;
}

}  // namespace shell::detail
