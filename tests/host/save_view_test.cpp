// The save command in the real host, with the real save panel, called from a
// page as the wizard calls it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "files.hpp"
#include "gate.hpp"
#include "host_harness.hpp"
#include "page_calls.hpp"

namespace {

using namespace std::chrono_literals;
using shell::Json;
using test::Harness;
using test::Panel;

// The file panels, or only the shown ones.
std::vector<Panel> file_choosers(const Harness& harness, bool shown_only) {
  std::vector<Panel> found;
  for (auto& panel : harness.panels()) {
    if (panel.is_file_panel() && (!shown_only || panel.shown)) found.push_back(std::move(panel));
  }
  return found;
}

// Starts the page's call of save_config with the arguments that the script
// `args` makes; test::call_outcome() waits for its outcome.
void start_save(Harness& harness, const std::string& args) {
  // The arguments are pasted in as JavaScript source, so both a literal written by hand and the
  // dump of a Json object will do.
  test::start_call(harness, "__HOST__.core.invoke('save_config', " + args + ")");
}

// The one save panel, once it is shown and takes answers.
std::optional<Panel> shown_panel(Harness& harness) {
  // Waiting for exactly one panel keeps a leftover from an earlier save from being taken for the
  // new one. The list is read again after the pause, so the result describes the panel as it has
  // settled.
  if (!harness.run_until([&] { return file_choosers(harness, true).size() == 1; })) {
    return std::nullopt;
  }
  harness.run_for(test::kPanelSettles);
  return file_choosers(harness, true).front();
}

// Each save runs on a thread of its own, so either may be the one that shows
// its panel.
TEST(SaveConfigView, OfTwoSavesInQuickSuccessionOneGetsThePanelAndTheOtherARefusal) {
  auto harness = test::start_host<Harness>();
  ASSERT_TRUE(harness);
  const test::TempFolder folder;
  ASSERT_TRUE(harness->run_script("main", R"(
    window.outcomes = {};
    for (const name of ['first.tlxc', 'second.plist']) {
      __HOST__.core.invoke('save_config', { content: 'of ' + name, defaultName: name })
        .then((ok) => { window.outcomes[name] = { ok }; },
              (error) => { window.outcomes[name] = { error }; });
    })"));
  Json outcomes;
  ASSERT_TRUE(harness->run_until([&] {
    outcomes = harness->run_script("main", "return window.outcomes;").value_or(Json());
    return outcomes.size() == 1 && file_choosers(*harness, true).size() == 1;
  }));
  harness->run_for(test::kPanelSettles);
  const Panel chooser = file_choosers(*harness, true).front();
  const std::string shown = chooser.name;
  const std::string refused = shown == "first.tlxc" ? "second.plist" : "first.tlxc";
  EXPECT_EQ(outcomes, (Json{{refused, test::error("Another dialog is already open.")}}));

  ASSERT_TRUE(harness->choose_file(chooser, folder.path() / shown));
  ASSERT_TRUE(harness->run_until([&] {
    outcomes = harness->run_script("main", "return window.outcomes;").value_or(Json());
    return outcomes.size() == 2;
  }));
  EXPECT_EQ(outcomes[shown], test::ok((folder.path() / shown).native()));
  EXPECT_EQ(test::read_file(folder.path() / shown), "of " + shown);
  EXPECT_EQ(test::names_in(folder.path()), std::set<std::string>{shown});
  EXPECT_TRUE(file_choosers(*harness, true).empty());
}

TEST(SaveConfigView, ThePanelIsOfferedOnlyTheLastComponentOfTheName) {
  auto harness = test::start_host<Harness>();
  ASSERT_TRUE(harness);
  const std::pair<std::string, std::string> cases[] = {
      {"../../../x.txt", "x.txt"},
      {"/home/admin/.profile", ".profile"},
      {"..\\..\\global-config.tlxc", "global-config.tlxc"},
      {"configs/", ""},
  };
  for (const auto& [name, offered] : cases) {
    start_save(*harness, Json{{"content", "{}"}, {"defaultName", name}}.dump());
    const auto chooser = shown_panel(*harness);
    ASSERT_TRUE(chooser) << name;
    EXPECT_EQ(chooser->name, offered) << name;
    harness->cancel(*chooser);
    EXPECT_EQ(test::call_outcome(*harness), test::ok(nullptr)) << name;
    ASSERT_TRUE(harness->run_until([&] { return file_choosers(*harness, true).empty(); }));
  }
}

TEST(SaveConfigView, APipeThatNothingReadsIsAnsweredAtOnceWithTheSystemsText) {
  auto harness = test::start_host<Harness>();
  ASSERT_TRUE(harness);
  const test::TempFolder folder;
  const auto pipe = folder.path() / "global-config.tlxc";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  start_save(*harness, R"({ content: '{}', defaultName: 'global-config.tlxc' })");
  const auto chooser = shown_panel(*harness);
  ASSERT_TRUE(chooser);
  ASSERT_TRUE(harness->choose_file(*chooser, pipe));
  // It is there already: the panel asks first, in a panel of its own where
  // the platform asks so.
  if (harness->panel_traits().has(test::PanelTrait::replace_question_panel)) {
    const auto question = harness->wait_for_panel([&](const Panel& panel) {
      return panel.kind == Panel::Kind::message && panel.over == chooser->id;
    });
    ASSERT_TRUE(question);
    harness->press(*question, "Replace");
  }
  EXPECT_EQ(test::call_outcome(*harness), test::error(test::os_error(ENXIO)));
}

TEST(SaveConfigView, ALoneSurrogateIsSavedAsTheReplacementCharacter) {
  auto harness = test::start_host<Harness>();
  ASSERT_TRUE(harness);
  const test::TempFolder folder;
  const auto path = folder.path() / "ios-app-config.plist";
  start_save(*harness, R"({ content: 'a\ud800b', defaultName: 'ios-app-config.plist' })");
  const auto chooser = shown_panel(*harness);
  ASSERT_TRUE(chooser);
  ASSERT_TRUE(harness->choose_file(*chooser, path));
  EXPECT_EQ(test::call_outcome(*harness), test::ok(path.native()));
  const std::string replacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8
  EXPECT_EQ(test::read_file(path), "a" + replacement + "b");
}

TEST(SaveConfigView, ASaveWorksWhileManyOtherTasksAreBlocked) {
  auto harness = test::start_host<Harness>();
  ASSERT_TRUE(harness);
  // Opens at the latest when it goes, before the harness.
  auto gate = std::make_shared<test::Gate>();
  // More than a fixed pool of workers would have held.
  constexpr int kBlocked = 12;
  for (int i = 0; i < kBlocked; ++i) harness->handle().runtime().spawn([gate] { gate->wait(); });
  ASSERT_TRUE(gate->reached_by(kBlocked));

  const test::TempFolder folder;
  start_save(*harness, R"({ content: 'the later save', defaultName: 'later.tlxc' })");
  const auto chooser = shown_panel(*harness);
  ASSERT_TRUE(chooser);
  EXPECT_EQ(chooser->name, "later.tlxc");
  ASSERT_TRUE(harness->choose_file(*chooser, folder.path() / "later.tlxc"));
  EXPECT_EQ(test::call_outcome(*harness), test::ok((folder.path() / "later.tlxc").native()));
  EXPECT_EQ(test::read_file(folder.path() / "later.tlxc"), "the later save");
  // Quitting does not wait for them.
  harness.reset();
}

}  // namespace
