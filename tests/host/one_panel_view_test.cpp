// One panel at a time for the window: the host's save and open commands,
// called by page script that does not wait for the panel it asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <ranges>
#include <string>

#include "host_harness.hpp"
#include "page_calls.hpp"

namespace {

using namespace std::chrono_literals;
using shell::Json;
using test::Harness;
using test::Panel;

// Compared verbatim here and with === in page script, so a change of the host's wording has to be
// repeated here.
constexpr const char* kRefused = "Another dialog is already open.";

// A figure of /proc/self/status: "Threads", "VmRSS" (in kB); -1 where the
// system has no such file, which only Linux has.
long process_status(const std::string& field) {
#if defined(__linux__)
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
  }
#else
  (void)field;
#endif
  return -1;
}

class OnePanel : public testing::Test {
 protected:
  void SetUp() override {
    harness_ = test::start_host<Harness>();
    ASSERT_TRUE(harness_);
  }

  // Starts `count` calls of `command` at once; their outcomes gather in
  // window.outcomes in the order in which they settle.
  void start_calls(const std::string& command, const Json& args, int count) {
    // The promises are not awaited, so the script returns while a panel is still open. The array
    // is replaced on each start, and a call left over from an earlier start would push into the
    // new one; let earlier calls settle first.
    ASSERT_TRUE(harness_->run_script(
        "main",
        "window.outcomes = [];\n"
        "for (let i = 0; i < " +
            std::to_string(count) +
            "; i++) {\n"
            "  __HOST__.core.invoke(" +
            Json(command).dump() + ", " + args.dump() +
            ").then((ok) => outcomes.push({ ok }), (error) => outcomes.push({ error }));\n"
            "}"));
  }

  Json outcomes() {
    // A script that fails reads as no outcomes, so a poll simply tries again.
    return harness_->run_script("main", "return window.outcomes;").value_or(Json::array());
  }

  bool settled(std::size_t count) {
    return harness_->run_until([&] { return outcomes().size() >= count; });
  }

  // The file panel, once it takes answers.
  std::optional<Panel> panel() {
    return harness_->wait_for_panel([](const Panel& panel) { return panel.is_file_panel(); });
  }

  int shown_file_panels() const {
    // Counts only panels that are on screen; a file panel that exists but is not shown is left
    // out.
    return static_cast<int>(std::ranges::count_if(harness_->panels(), [](const Panel& panel) {
      return panel.is_file_panel() && panel.shown;
    }));
  }

  std::unique_ptr<Harness> harness_;
};

struct Command {
  const char* name;
  Json args;
};

void PrintTo(const Command& command, std::ostream* out) { *out << command.name; }

// The order matters: TheOtherCommandIsRefusedToo takes the save arguments from index 1.
const Command kCommands[] = {
    {"open_config", Json::object()},
    {"save_config", {{"content", "x"}, {"defaultName", "global-config.tlxc"}}},
};

class OnePanelPerCommand : public OnePanel, public testing::WithParamInterface<Command> {};

TEST_P(OnePanelPerCommand, AHundredCallsAtOnceShowOnePanelAndTheRestAreRefusedAtOnce) {
  start_calls(GetParam().name, GetParam().args, 100);
  auto shown = panel();
  ASSERT_TRUE(shown);
  // The call that owns the panel cannot settle until the panel is answered, so 99 of the 100
  // outcomes are expected while it is still open.
  ASSERT_TRUE(settled(99)) << outcomes();
  EXPECT_EQ(outcomes(), Json(std::vector<Json>(99, test::error(kRefused))));
  EXPECT_EQ(shown_file_panels(), 1);

  harness_->cancel(*shown);
  ASSERT_TRUE(settled(100));
  // Outcomes are stored in the order they settle, so the cancelled call comes last, at index 99,
  // whichever of the hundred it was.
  EXPECT_EQ(outcomes()[99], test::ok(nullptr));
  // The window may show a panel again.
  start_calls("open_config", Json::object(), 1);
  shown = panel();
  ASSERT_TRUE(shown);
  harness_->cancel(*shown);
  EXPECT_TRUE(settled(1));
}

INSTANTIATE_TEST_SUITE_P(Commands, OnePanelPerCommand, testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnePanel, TheOtherCommandIsRefusedToo) {
  start_calls("open_config", Json::object(), 1);
  auto shown = panel();
  ASSERT_TRUE(shown);
  EXPECT_EQ(test::invoke(*harness_, "save_config", kCommands[1].args), test::error(kRefused));
  EXPECT_EQ(shown_file_panels(), 1);
  harness_->cancel(*shown);
  EXPECT_TRUE(settled(1));
}

// Reports the process's threads and memory before and after ten thousand
// refused calls; the threads that answered them must be gone, and the memory
// must not grow with them as stacked panels would make it.
TEST_F(OnePanel, TenThousandRefusedCallsLeaveThreadsAndMemoryFlat) {
  if (process_status("Threads") < 0 || process_status("VmRSS") < 0) {
    GTEST_SKIP() << "this system does not tell a process its threads and memory in "
                    "/proc/self/status";
  }
  start_calls("open_config", Json::object(), 1);
  auto shown = panel();
  ASSERT_TRUE(shown);
  const long threads_before = process_status("Threads");
  const long memory_before = process_status("VmRSS");
  long most_threads = threads_before;
  ASSERT_TRUE(harness_->run_script("main",
                                   "window.refused = 0;\n"
                                   "window.sent = (async () => {\n"
                                   "  for (let batch = 0; batch < 100; batch++) {\n"
                                   "    await Promise.allSettled(Array.from({ length: 100 "
                                   "}, () => __HOST__.core.invoke('open_config', {})\n"
                                   "      .catch((e) => { if (e === " +
                                       Json(kRefused).dump() +
                                       ") refused++; })));\n"
                                       "  }\n"
                                       "})();"));
  ASSERT_TRUE(harness_->run_until(
      [&] {
        most_threads = std::max(most_threads, process_status("Threads"));
        return harness_->run_script("main", "return refused;").value_or(Json(0)) == 10000;
      },
      120s));
  harness_->run_until([&] { return process_status("Threads") <= threads_before; }, 5s);
  const long threads_after = process_status("Threads");
  const long memory_after = process_status("VmRSS");
  RecordProperty("threads_before", std::to_string(threads_before));
  RecordProperty("threads_most", std::to_string(most_threads));
  RecordProperty("threads_after", std::to_string(threads_after));
  RecordProperty("rss_kb_before", std::to_string(memory_before));
  RecordProperty("rss_kb_after", std::to_string(memory_after));
  std::cout << "10000 refused open_config: threads " << threads_before << " -> " << threads_after
            << " (at most " << most_threads << "), RSS " << memory_before / 1024 << " -> "
            << memory_after / 1024 << " MB\n";
  EXPECT_LE(threads_after, threads_before);
  EXPECT_LT(memory_after - memory_before, 64 * 1024);
  EXPECT_EQ(shown_file_panels(), 1);
  harness_->cancel(*shown);
}

}  // namespace
