// The open command in the real host, with the real open panel, and the save
// panel that follows an open, called from a page as the wizard calls them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files.hpp"
#include "host_harness.hpp"
#include "page_calls.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using shell::Json;
using test::Harness;
using test::Panel;

// Runs each test against a host of its own. Members are destroyed in reverse order, so the host is
// gone before the folder with the files it was shown.
class HostPanels : public testing::Test {
 protected:
  void SetUp() override {
    harness_ = test::start_host<Harness>();
    ASSERT_TRUE(harness_);
  }

  // The file panel that the call started, once it takes answers.
  std::optional<Panel> chooser() {
    // No panel in time gives nullopt, which callers must assert on before using the panel. A wrong
    // window or a panel that is not modal fails the test but still returns the panel, so that it
    // can be answered.
    auto found = harness_->wait_for_panel([](const Panel& panel) { return panel.is_file_panel(); });
    if (!found) return std::nullopt;
    EXPECT_EQ(found->window, "main");
    EXPECT_TRUE(found->modal);
    return found;
  }

  test::TempFolder folder_;
  std::unique_ptr<Harness> harness_;
};

TEST_F(HostPanels, TheOpenPanelOffersConfigurationDocumentsAndAnswersTheChosenFile) {
  // The name holds a space and a two-byte UTF-8 letter, which must come back unchanged in both
  // path and name.
  const fs::path path = folder_.path() / "B\xC3\xBCro config.tlxc";
  // The file starts with the UTF-8 byte order mark EF BB BF, and the content expected below starts
  // at the brace: the mark is not handed to the page.
  test::write_file(path, "\xEF\xBB\xBF{\n  \"import-url\": \"vpn.example.com\"\n}");
  // The path argument must have no effect: the file that is read is the one chosen in the panel,
  // not one that the page names.
  test::start_call(*harness_, "__HOST__.core.invoke('open_config', { path: '/etc/passwd' })");
  auto panel = chooser();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->kind, Panel::Kind::open);
  EXPECT_FALSE(panel->multiple);
  const auto traits = harness_->panel_traits();
  // Both lists pass through the same function with this panel's traits, so the comparison is
  // between filters as this system's panel offers them.
  EXPECT_EQ(test::filters_as_offered(traits, panel->filters),
            test::filters_as_offered(
                traits, {{"Configuration documents", {"tlxc", "plist"}}, {"All files", {}}}));
  ASSERT_TRUE(harness_->choose_file(*panel, path));
  EXPECT_EQ(test::call_outcome(*harness_),
            test::ok({{"path", path.native()},
                      {"name", "B\xC3\xBCro config.tlxc"},
                      {"content", "{\n  \"import-url\": \"vpn.example.com\"\n}"}}));
}

TEST_F(HostPanels, CancellingTheOpenPanelAnswersNull) {
  test::start_call(*harness_, "__HOST__.core.invoke('open_config', {})");
  auto panel = chooser();
  ASSERT_TRUE(panel);
  // Cancelling is no error: the call resolves with null instead of being rejected.
  harness_->cancel(*panel);
  EXPECT_EQ(test::call_outcome(*harness_), test::ok(nullptr));
}

TEST_F(HostPanels, AfterAnOpenTheSavePanelStartsInTheFilesFolderWithItsName) {
  const fs::path configs = folder_.path() / "Configs B\xC3\xBCro";
  fs::create_directory(configs);
  const fs::path path = configs / "ios-app-config.plist";
  test::write_file(path, "<plist/>");
  test::start_call(*harness_, "__HOST__.core.invoke('open_config', {})");
  auto panel = chooser();
  ASSERT_TRUE(panel);
  ASSERT_TRUE(harness_->choose_file(*panel, path));
  const Json opened = test::call_outcome(*harness_);
  ASSERT_EQ(opened["ok"]["path"], path.native()) << opened;

  // As the page does: the folder is the path up to its last "/".
  test::start_call(*harness_,
                   "const { path, name } = " + opened["ok"].dump() +
                       ";\n"
                       "__HOST__.core.invoke('save_config', { content: 'changed', defaultName: "
                       "name, defaultFolder: path.slice(0, path.lastIndexOf('/')) })");
  panel = chooser();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->kind, Panel::Kind::save);
  // For a path ending in "/Configs Büro/ios-app-config.plist" the slice stops before the last
  // slash, so the folder sent ends in "/Configs Büro" and the panel must start exactly there.
  EXPECT_EQ(panel->folder, configs.native());
  EXPECT_EQ(panel->name, "ios-app-config.plist");
  // Saving there would ask before replacing the file.
  harness_->cancel(*panel);
  EXPECT_EQ(test::call_outcome(*harness_), test::ok(nullptr));
  // The content "changed" must not reach the file when the panel is cancelled.
  EXPECT_EQ(test::read_file(path), "<plist/>");
}

}  // namespace
