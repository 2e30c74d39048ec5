// The host's commands as the page calls them, where no panel is shown:
// they run on the platform's harness and on the fake's.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "host_harness.hpp"
#include "page_calls.hpp"

namespace {

using shell::Json;
using test::error;
using test::invoke;

// Command names match exactly: another case, a blank at either end, a shortened name and an empty
// one all miss.
TEST(Host, AnyOtherNameIsNotFound) {
  auto harness = test::start_host<test::AppHarness>();
  ASSERT_TRUE(harness);
  for (const char* name : {"nope", "Save_config", "SAVE_CONFIG", "save_config ", " save_config",
                           "save_confi", "save", ""}) {
    EXPECT_EQ(invoke(*harness, name), error(std::string("Command ") + name + " not found")) << name;
  }
}

// Bad arguments are refused before a panel appears. With several missing, content is reported
// first, as the empty object shows.
TEST(SaveConfigView, ArgumentsThatAreNotTwoTextsAreRejectedWithoutAPanel) {
  auto harness = test::start_host<test::AppHarness>();
  ASSERT_TRUE(harness);
  const std::string content_missing = R"(missing argument "content" of command "save_config")";
  const std::string name_missing = R"(missing argument "defaultName" of command "save_config")";
  // Starts with the quote that closes the argument's name, so the name goes directly in front of
  // it.
  const std::string not_text = R"(" of command "save_config": expected a string)";
  // Keys are case-sensitive, so "Content" counts as missing. Texts with a NUL are built with an
  // explicit length, 5 for the folder and 10 for the name, because a plain literal would end at
  // the NUL. An array is refused even with both values in order.
  const std::pair<Json, std::string> cases[] = {
      {Json::object(), content_missing},
      {{{"Content", "{}"}, {"defaultname", "a.tlxc"}}, content_missing},
      {{{"content", "{}"}}, name_missing},
      {{{"content", 42}, {"defaultName", "a.tlxc"}}, "invalid argument \"content" + not_text},
      {{{"content", "{}"}, {"defaultName", nullptr}}, "invalid argument \"defaultName" + not_text},
      {{{"content", "{}"}, {"defaultName", {{"name", "a.tlxc"}}}},
       "invalid argument \"defaultName" + not_text},
      {{{"content", "{}"}, {"defaultName", "a.tlxc"}, {"defaultFolder", 7}},
       "invalid argument \"defaultFolder" + not_text},
      {{{"content", "{}"}, {"defaultName", "a.tlxc"}, {"defaultFolder", std::string("/tmp\0", 5)}},
       R"(invalid argument "defaultFolder" of command "save_config": a folder path cannot hold a NUL character)"},
      {Json::array({"{}", "a.tlxc"}),
       R"(invalid arguments of command "save_config": expected an object)"},
      {{{"content", "{}"}, {"defaultName", std::string("a.tlxc\0.sh", 10)}},
       R"(invalid argument "defaultName" of command "save_config": a file name cannot hold a NUL )"
       "character"},
  };
  for (const auto& [args, text] : cases) {
    EXPECT_EQ(test::invoke(*harness, "save_config", args), test::error(text)) << args;
  }
  // Checked once at the end, so a panel left open by any of the cases would be found.
  EXPECT_FALSE(harness->has_file_panel(false));
}

}  // namespace
