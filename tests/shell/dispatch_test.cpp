/*
 * Checks which commands a router lets a window call, and with what answer. make_router() builds a
 * router over a probe facility and a table of host commands and grants the given permissions to
 * the window main; call() then dispatches one invocation and returns its recorded answer for
 * comparison. host_handler() notes the names that reach it in Setup, so a test can tell a call
 * refused by the router from one the handler declined. The last two tests expect initialise() to
 * fail instead, so no command is dispatched there.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "answers.hpp"
#include "common/command_router.hpp"

namespace {

using test::rejected;
using test::resolved;

// A facility with one command in its default set and one outside it, and
// one that throws.
class ProbeFacility final : public shell::Facility {
 public:
  // Names are listed without the facility's prefix, though callers write probe.open. The false
  // keeps secret out of probe:default, so it takes probe:allow-secret to reach it.
  static constexpr shell::PageCommand kCommands[] = {{"open"}, {"secret", false}, {"throws"}};

  // Keeps a view, not a copy: the characters must outlive the facility, as the string literals
  // used in these tests do.
  explicit ProbeFacility(std::string_view name = "probe") : name_(name) {}
  std::string_view name() const override { return name_; }
  shell::Result<void> initialise(const shell::AppHandle&) override { return {}; }
  std::span<const shell::PageCommand> page_commands() const override { return kCommands; }
  shell::Handled handle(shell::Invocation invocation) override {
    // The command arrives with its prefix still on, so it is compared with the full name and not
    // with the entry in kCommands.
    if (invocation.command == "probe.throws") throw std::runtime_error("probe broke");
    std::move(invocation.responder).resolve("probe saw " + invocation.command);
    return shell::Handled::yes;
  }

 private:
  std::string_view name_;
};

// The host's commands of the router below: one in the default set, one out
// of it, one that its handler declines, and some that throw: before
// answering, after handing its responder on, and after answering.
constexpr shell::PageCommand kHostCommands[] = {
    {"host_command"}, {"host_secret", false},      {"declined"},
    {"throws"},       {"throws_after_handing_on"}, {"throws_after_answering"}};

// Both windows exist for the router, but make_router() names main alone in its grant, so the same
// command can be tried with and without one.
constexpr shell::WindowSettings kWindows[] = {{.label = "main", .url = "index.html"},
                                              {.label = "other", .url = "index.html"}};

// Lives on the heap because the router's handler holds a raw pointer to it, so its address must
// not change when the setup is returned. Members go in reverse order: a responder left in
// handed_on is dropped before the router.
struct Setup {
  std::shared_ptr<shell::detail::CommandRouter> router;
  std::vector<std::string> handled;           // names that reached the command handler
  std::optional<shell::Responder> handed_on;  // where a throwing handler put its responder
};

shell::Handled host_handler(Setup& setup, shell::Invocation invocation) {
  // Noted before any branch, so calls that are declined or that throw count as having arrived too.
  setup.handled.push_back(invocation.command);
  if (invocation.command == "declined") return shell::Handled::no;
  if (invocation.command == "throws") throw std::runtime_error("disk on fire");
  if (invocation.command == "throws_after_handing_on") {
    // Moved out before the throw, since unwinding destroys the invocation. The test can then try a
    // late answer through a responder that is still alive.
    setup.handed_on = std::move(invocation.responder);
    // An int has no what() text, which is the case that must be answered with "an exception of an
    // unknown type".
    throw 42;
  }
  std::move(invocation.responder).resolve("host saw " + invocation.command);
  // The call has its answer by now, so this text must not show up anywhere.
  if (invocation.command == "throws_after_answering") throw std::runtime_error("too late");
  return shell::Handled::yes;
}

// Hands back the error of initialise() in place of a setup, which is how the tests of bad
// permissions see their message.
shell::Result<std::unique_ptr<Setup>> make_router(std::span<const std::string_view> permissions) {
  auto setup = std::make_unique<Setup>();
  std::vector<std::unique_ptr<shell::Facility>> facilities;
  facilities.push_back(std::make_unique<ProbeFacility>());
  setup->router = std::make_shared<shell::detail::CommandRouter>(
      std::move(facilities),
      shell::HostCommands{kHostCommands, [raw = setup.get()](shell::Invocation invocation) {
                            return host_handler(*raw, std::move(invocation));
                          }});
  static const std::string_view kMain[] = {"main"};
  // This array and the settings end with the function, while commands are dispatched later, so
  // initialise() is the one moment when the router can read them.
  const shell::Grant grants[] = {{.windows = kMain, .permissions = permissions}};
  shell::Settings settings{.product = {.name = "Probe", .version = "9.8.7"}, .windows = kWindows};
  settings.grants = grants;
  if (auto done = setup->router->initialise(settings); !done) {
    return std::unexpected(done.error());
  }
  return setup;
}

// Reads the answers straight after dispatch() without running any loop, so it suits commands that
// are answered synchronously. A count other than one fails the test but lets it go on, with an
// empty Answer if there was none.
test::Answer call(Setup& setup, std::string command, std::string window = "main") {
  auto answers = std::make_shared<test::Answers>();
  setup.router->dispatch(test::invocation(std::move(command), answers, setup.router->handle(),
                                          shell::Json::object(), std::move(window)));
  const auto got = answers->now();
  EXPECT_EQ(got.size(), 1u);
  return got.empty() ? test::Answer{} : got[0];
}

TEST(Dispatch, FacilityCommandsNeedAGrantForTheCallingWindow) {
  // core:default is what admits app.name and app.version below, although these commands are
  // called, and granted singly, under app.
  constexpr std::string_view kDefaults[] = {"probe:default", "core:default"};
  auto setup = make_router(kDefaults);
  ASSERT_TRUE(setup) << setup.error().message;
  auto& s = **setup;
  EXPECT_EQ(call(s, "probe.open"), resolved("probe saw probe.open"));
  // A command that exists without a grant is "not allowed"; "not found" is kept for names that
  // lead nowhere, see OtherNamesAreNotFound.
  EXPECT_EQ(call(s, "probe.secret"),
            rejected("Command probe.secret is not allowed in window main"));
  EXPECT_EQ(call(s, "probe.open", "other"),
            rejected("Command probe.open is not allowed in window other"));
  EXPECT_EQ(call(s, "app.name"), resolved("Probe"));
  EXPECT_EQ(call(s, "app.version"), resolved("9.8.7"));
  EXPECT_TRUE(s.handled.empty());
}

TEST(Dispatch, SingleCommandsCanBeGranted) {
  // A single grant does not bring the default set along: probe.open and app.name, both open under
  // the defaults above, are refused here.
  constexpr std::string_view kSingle[] = {"probe:allow-secret", "app:allow-version"};
  auto setup = make_router(kSingle);
  ASSERT_TRUE(setup) << setup.error().message;
  EXPECT_EQ(call(**setup, "probe.secret"), resolved("probe saw probe.secret"));
  EXPECT_EQ(call(**setup, "app.version"), resolved("9.8.7"));
  EXPECT_EQ(call(**setup, "probe.open"),
            rejected("Command probe.open is not allowed in window main"));
  EXPECT_EQ(call(**setup, "app.name"), rejected("Command app.name is not allowed in window main"));
}

TEST(Dispatch, TheHostsCommandsNeedAGrantLikeEveryOther) {
  constexpr std::string_view kDefaults[] = {"host:default"};
  auto setup = make_router(kDefaults);
  ASSERT_TRUE(setup) << setup.error().message;
  auto& s = **setup;
  EXPECT_EQ(call(s, "host_command"), resolved("host saw host_command"));
  EXPECT_EQ(call(s, "host_secret"), rejected("Command host_secret is not allowed in window main"));
  EXPECT_EQ(call(s, "host_command", "other"),
            rejected("Command host_command is not allowed in window other"));

  // What follows allow- is the command's name exactly as declared, underscore included.
  constexpr std::string_view kSingle[] = {"host:allow-host_secret"};
  auto single = make_router(kSingle);
  ASSERT_TRUE(single) << single.error().message;
  EXPECT_EQ(call(**single, "host_secret"), resolved("host saw host_secret"));
  EXPECT_EQ(call(**single, "host_command"),
            rejected("Command host_command is not allowed in window main"));

  auto none = make_router({});
  ASSERT_TRUE(none) << none.error().message;
  EXPECT_EQ(call(**none, "host_command"),
            rejected("Command host_command is not allowed in window main"));
  // Only the granted calls reached the handler.
  EXPECT_EQ(s.handled, (std::vector<std::string>{"host_command"}));
  EXPECT_TRUE((*none)->handled.empty());
}

TEST(Dispatch, OtherNamesAreNotFound) {
  constexpr std::string_view kDefaults[] = {"host:default", "probe:default"};
  auto setup = make_router(kDefaults);
  ASSERT_TRUE(setup) << setup.error().message;
  auto& s = **setup;
  // Names must match exactly: a trailing blank or another case is enough to miss.
  // host.host_command fails as well, since host is a prefix for permissions and not for calls.
  for (const char* name : {"nope", "", "host_command ", "Host_command", "host", "other.thing",
                           "host.host_command", "probe.missing"}) {
    EXPECT_EQ(call(s, name), rejected(std::string("Command ") + name + " not found")) << name;
  }
  // One that its handler declines, too, once it got there.
  EXPECT_EQ(call(s, "declined"), rejected("Command declined not found"));
  // The router turned the other names down itself, without asking the handler.
  EXPECT_EQ(s.handled, (std::vector<std::string>{"declined"}));
}

// Whatever a handler throws is the call's answer, once, whoever holds its
// responder by then.
TEST(Dispatch, AHandlerThatThrowsIsAnsweredWithWhatItThrew) {
  constexpr std::string_view kDefaults[] = {"host:default", "probe:default"};
  auto setup = make_router(kDefaults);
  ASSERT_TRUE(setup) << setup.error().message;
  auto& s = **setup;
  EXPECT_EQ(call(s, "throws"), rejected("Command throws failed: disk on fire"));
  EXPECT_EQ(call(s, "probe.throws"), rejected("Command probe.throws failed: probe broke"));
  // The answer given before the throw stands, and call() checks that no second one follows.
  EXPECT_EQ(call(s, "throws_after_answering"), resolved("host saw throws_after_answering"));

  // call() won't do here: the list of answers has to be read again after the late resolve().
  auto answers = std::make_shared<test::Answers>();
  s.router->dispatch(test::invocation("throws_after_handing_on", answers, s.router->handle()));
  ASSERT_TRUE(s.handed_on);
  // The router has already rejected the call, so this must neither replace that answer nor add a
  // second one.
  std::move(*s.handed_on).resolve("too late");
  EXPECT_EQ(answers->now(), (std::vector{rejected("Command throws_after_handing_on failed: an "
                                                  "exception of an unknown type")}));
}

TEST(Dispatch, PermissionsThatNameNothingFailTheBuild) {
  // One permission per router, so the error can be tied to it: an unknown command, an unknown
  // facility, no colon, and two words after the colon that are neither default nor allow- with a
  // name.
  for (const std::string_view permission :
       {"probe:allow-missing", "missing:default", "probe", "probe:everything", "core:all"}) {
    const std::string_view permissions[] = {permission};
    const auto setup = make_router(permissions);
    ASSERT_FALSE(setup) << permission;
    EXPECT_EQ(setup.error().message,
              "The permission " + std::string(permission) + " names nothing");
  }
}

TEST(Dispatch, NamesThatWouldBeAmbiguousFailTheBuild) {
  // As a host command this would be the very string that calls the probe facility's open, so a
  // call could mean either.
  constexpr shell::PageCommand kDotted[] = {{"probe.open"}};
  constexpr shell::PageCommand kEmpty[] = {{""}};
  struct Case {
    std::vector<std::string_view> facilities;
    std::span<const shell::PageCommand> host_commands;
    const char* error;
  };
  for (const auto& [names, host_commands, error] :
       {Case{{"probe", "probe"}, {}, "Two facilities are named \"probe\""},
        Case{{"host"},
             {},
             "No facility may be named \"host\", the grants' name for the host's "
             "own commands"},
        Case{{"probe"}, kDotted, "A host command has the invalid name \"probe.open\""},
        Case{{}, kEmpty, "A host command has the invalid name \"\""}}) {
    std::vector<std::unique_ptr<shell::Facility>> facilities;
    for (const auto name : names) facilities.push_back(std::make_unique<ProbeFacility>(name));
    // The null handler is never called, because initialise() has to fail before anything can be
    // dispatched. No grants are set either, so the names alone cause the error.
    auto router = std::make_shared<shell::detail::CommandRouter>(
        std::move(facilities), shell::HostCommands{host_commands, nullptr});
    const auto done = router->initialise({.windows = kWindows});
    ASSERT_FALSE(done) << error;
    EXPECT_EQ(done.error().message, error);
  }
}

}  // namespace
