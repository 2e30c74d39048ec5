#include <gtest/gtest.h>

#include "answers.hpp"
#include "common/command_router.hpp"

namespace {

using test::rejected;
using test::resolved;

// A facility with one command in its default set and one outside it.
class ProbeFacility final : public shell::Facility {
 public:
  static constexpr shell::PageCommand kCommands[] = {{"open"}, {"secret", false}};

  std::string_view name() const override { return "probe"; }
  shell::Result<void> initialise(const shell::AppHandle&) override { return {}; }
  std::span<const shell::PageCommand> page_commands() const override { return kCommands; }
  shell::Handled handle(shell::Invocation& invocation) override {
    std::move(invocation.responder).resolve("probe saw " + invocation.command);
    return shell::Handled::yes;
  }
};

constexpr shell::WindowSettings kWindows[] = {{.label = "main", .url = "index.html"},
                                              {.label = "other", .url = "index.html"}};

struct Setup {
  std::shared_ptr<shell::detail::CommandRouter> router;
  std::vector<std::string> handled;  // names that reached the command handler
};

// A router whose command handler takes "host_command" only.
shell::Result<std::unique_ptr<Setup>> make_router(std::span<const std::string_view> permissions) {
  auto setup = std::make_unique<Setup>();
  std::vector<std::unique_ptr<shell::Facility>> facilities;
  facilities.push_back(std::make_unique<ProbeFacility>());
  auto* names = &setup->handled;
  setup->router = std::make_shared<shell::detail::CommandRouter>(
      std::move(facilities), [names](shell::Invocation& invocation) {
        names->push_back(invocation.command);
        if (invocation.command != "host_command") return shell::Handled::no;
        std::move(invocation.responder).resolve("host saw it");
        return shell::Handled::yes;
      });
  static const std::string_view kMain[] = {"main"};
  const shell::Grant grants[] = {{.windows = kMain, .permissions = permissions}};
  shell::Settings settings{.product = {.name = "Probe", .version = "9.8.7"}, .windows = kWindows};
  settings.grants = grants;
  if (auto done = setup->router->initialise(settings); !done) {
    return std::unexpected(done.error());
  }
  return setup;
}

test::Answer call(Setup& setup, std::string command, std::string window = "main") {
  auto answers = std::make_shared<test::Answers>();
  setup.router->dispatch(test::invocation(std::move(command), answers, setup.router->handle(),
                                          shell::Json::object(), std::move(window)));
  const auto got = answers->now();
  EXPECT_EQ(got.size(), 1u);
  return got.empty() ? test::Answer{} : got[0];
}

TEST(Dispatch, FacilityCommandsNeedAGrantForTheCallingWindow) {
  constexpr std::string_view kDefaults[] = {"probe:default", "core:default"};
  auto setup = make_router(kDefaults);
  ASSERT_TRUE(setup) << setup.error().message;
  auto& s = **setup;
  EXPECT_EQ(call(s, "probe.open"), resolved("probe saw probe.open"));
  EXPECT_EQ(call(s, "probe.secret"),
            rejected("Command probe.secret is not allowed in window main"));
  EXPECT_EQ(call(s, "probe.open", "other"),
            rejected("Command probe.open is not allowed in window other"));
  EXPECT_EQ(call(s, "app.name"), resolved("Probe"));
  EXPECT_EQ(call(s, "app.version"), resolved("9.8.7"));
  EXPECT_TRUE(s.handled.empty());
}

TEST(Dispatch, SingleCommandsCanBeGranted) {
  constexpr std::string_view kSingle[] = {"probe:allow-secret", "app:allow-version"};
  auto setup = make_router(kSingle);
  ASSERT_TRUE(setup) << setup.error().message;
  EXPECT_EQ(call(**setup, "probe.secret"), resolved("probe saw probe.secret"));
  EXPECT_EQ(call(**setup, "app.version"), resolved("9.8.7"));
  EXPECT_EQ(call(**setup, "probe.open"),
            rejected("Command probe.open is not allowed in window main"));
  EXPECT_EQ(call(**setup, "app.name"), rejected("Command app.name is not allowed in window main"));
}

TEST(Dispatch, OtherNamesGoToTheCommandHandlerOrAreNotFound) {
  auto setup = make_router({});
  ASSERT_TRUE(setup) << setup.error().message;
  auto& s = **setup;
  EXPECT_EQ(call(s, "host_command"), resolved("host saw it"));
  for (const char* name : {"nope", "", "host_command ", "Host_command", "host", "other.thing"}) {
    EXPECT_EQ(call(s, name), rejected(std::string("Command ") + name + " not found")) << name;
  }
  // A facility's name with a command that it does not have goes nowhere else.
  EXPECT_EQ(call(s, "probe.missing"), rejected("Command probe.missing not found"));
  EXPECT_EQ(s.handled, (std::vector<std::string>{"host_command", "nope", "", "host_command ",
                                                 "Host_command", "host", "other.thing"}));
}

TEST(Dispatch, PermissionsThatNameNothingFailTheBuild) {
  for (const std::string_view permission :
       {"probe:allow-missing", "missing:default", "probe", "probe:everything", "core:all"}) {
    const std::string_view permissions[] = {permission};
    const auto setup = make_router(permissions);
    ASSERT_FALSE(setup) << permission;
    EXPECT_EQ(setup.error().message,
              "The permission " + std::string(permission) + " names nothing");
  }
}

TEST(Dispatch, TwoFacilitiesMayNotShareAName) {
  std::vector<std::unique_ptr<shell::Facility>> facilities;
  facilities.push_back(std::make_unique<ProbeFacility>());
  facilities.push_back(std::make_unique<ProbeFacility>());
  auto router = std::make_shared<shell::detail::CommandRouter>(std::move(facilities), nullptr);
  const auto done = router->initialise({.windows = kWindows});
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error().message, "Two facilities are named \"probe\"");
}

}  // namespace
