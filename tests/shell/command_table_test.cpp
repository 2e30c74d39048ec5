/*
 * Checks how a facility's command table lists its rows and routes calls to them. Probe's two
 * members note which of them ran and the full command name, and kProbe ties each to a row. The
 * tests read the table's list directly, or send calls built by call() through dispatch() and
 * compare the Handled answer with the notes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "answers.hpp"
#include "common/facility_dispatch.hpp"

namespace {

// A facility's commands as the shell's facilities write them: each row takes
// its calls with a member.
class Probe {
 public:
  void first(shell::Invocation invocation) { taken.push_back("first " + invocation.command); }
  void second(shell::Invocation invocation) { taken.push_back("second " + invocation.command); }

  std::vector<std::string> taken;
};

// The flag after a row's name is in_default_set: left out for first it is true, for second it is
// false.
constexpr shell::detail::MemberTable<Probe, 2> kProbe({
    {{"first"}, &Probe::first},
    {{"second", false}, &Probe::second},
});

shell::Invocation call(std::string command) {
  return test::invocation(std::move(command), std::make_shared<test::Answers>(),
                          shell::AppHandle(nullptr));
}

TEST(CommandTable, ListsItsRowsCommandsInOrderWithTheirDefaultSet) {
  const auto commands = kProbe.commands();
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].name, "first");
  EXPECT_TRUE(commands[0].in_default_set);
  EXPECT_EQ(commands[1].name, "second");
  EXPECT_FALSE(commands[1].in_default_set);
}

TEST(CommandTable, HandsEachCallToItsRowByTheNameAfterTheFacilitysDot) {
  Probe probe;
  for (const std::string command : {"probe.first", "probe.second", "other.first"}) {
    EXPECT_EQ(shell::detail::dispatch(kProbe, probe, call(command)), shell::Handled::yes)
        << command;
  }
  EXPECT_EQ(probe.taken, (std::vector<std::string>{"first probe.first", "second probe.second",
                                                   "first other.first"}));
}

TEST(CommandTable, LeavesEveryOtherNameUnhandled) {
  Probe probe;
  // The part after the dot must equal a row's name exactly: case, a trailing space, a missing
  // letter or a further dot make it miss, and so does a name without a dot.
  for (const std::string command :
       {"first", "probe.First", "probe.first ", "probe.firs", "probe.", "", "probe.first.x"}) {
    EXPECT_EQ(shell::detail::dispatch(kProbe, probe, call(command)), shell::Handled::no) << command;
  }
  EXPECT_TRUE(probe.taken.empty());
}

}  // namespace
