/*
 * Checks how the shell decides between drawing with and without compositing, using folders of
 * made-up device nodes in place of the machine's own. The first test settles which folders count
 * as having a usable render node; the second combines that answer with the user's setting and
 * checks both the decision and the environment variable left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "fake_devices.hpp"
#include "gtk/compositing.hpp"

namespace {

namespace fs = std::filesystem;
using test::CompositingVariable;
using test::DeviceFolder;

TEST(RenderNode, OnlyARenderNodeThatOpensForReadingAndWritingCounts) {
  struct Case {
    const char* what;
    void (*make)(const DeviceFolder&);
    bool usable;
  };
  const Case cases[] = {
      {"empty folder", [](const DeviceFolder&) {}, false},
      {"only the card and its control node",
       [](const DeviceFolder& folder) {
         folder.add_node("card0");
         folder.add_node("controlD64");
       },
       false},
      {"a render node left dangling",
       [](const DeviceFolder& folder) {
         fs::create_symlink(folder.path() / "gone", folder.path() / "renderD128");
       },
       false},
      {"a render node that is no file",
       [](const DeviceFolder& folder) { fs::create_directory(folder.path() / "renderD128"); },
       false},
      {"a render node", [](const DeviceFolder& folder) { folder.add_node("renderD128"); }, true},
      {"a second render node that opens",
       [](const DeviceFolder& folder) {
         fs::create_directory(folder.path() / "renderD128");
         folder.add_node("renderD129");
       },
       true},
  };
  for (const auto& [what, make, usable] : cases) {
    // A new folder for each case keeps the nodes of one case out of the next.
    const DeviceFolder folder;
    make(folder);
    EXPECT_EQ(shell::gtk::has_usable_render_node(folder.path()), usable) << what;
  }
  const DeviceFolder folder;
  EXPECT_FALSE(shell::gtk::has_usable_render_node(folder.path() / "none")) << "no folder";
}

// Whether the views go without compositing, and what the environment holds
// once it was prepared before GTK starts, for each user setting on a machine
// with and without a render node.
TEST(Compositing, TheMachineDecidesUnlessTheUserAskedForCompositing) {
  struct Case {
    std::optional<std::string> user;
    bool node;
    bool without;
    std::optional<std::string> prepared;
  };
  // Only "0" overrides a missing render node. "1" and "yes" leave the decision to the machine, and
  // a value that the user set is never rewritten: "1" appears by itself only when nothing was set
  // and there is no node.
  const Case cases[] = {
      {std::nullopt, true, false, std::nullopt},
      {std::nullopt, false, true, "1"},
      {"0", true, false, "0"},
      {"0", false, false, "0"},
      {"1", true, false, "1"},
      {"1", false, true, "1"},
      {"yes", false, true, "yes"},
  };
  for (const auto& [user, node, without, prepared] : cases) {
    const std::string what =
        "user setting " + user.value_or("(unset)") + (node ? ", render node" : ", no render node");
    const DeviceFolder folder;
    if (node) folder.add_node("renderD128");
    const CompositingVariable setting(user);
    // Asked before prepare_compositing, which may set the variable that this answer depends on.
    EXPECT_EQ(shell::gtk::draw_without_compositing(folder.path()), without) << what;
    shell::gtk::prepare_compositing(folder.path());
    EXPECT_EQ(CompositingVariable::current(), prepared) << what;
  }
}

}  // namespace
