#pragma once

// Applications on the fake platform (fake_platform.hpp), in the test's own
// process: the test's thread is the main thread, page calls are posted as a
// page's bridge posts them, and the test answers every panel. It is an
// AppHarness (harness.hpp), so that the tests written for any harness run on
// the fake platform too.

#include "answers.hpp"
#include "fake_platform.hpp"
#include "harness.hpp"

namespace test {

class FakeHarness final : public AppHarness {
 public:
  // Builds the application and opens its windows as running it does.
  static shell::Result<std::unique_ptr<FakeHarness>> start(shell::AppBuilder builder,
                                                           const shell::Settings& settings,
                                                           const shell::AssetSet& assets);
  FakeHarness(const FakeHarness&) = delete;
  FakeHarness& operator=(const FakeHarness&) = delete;
  // Ends the application as quitting does.
  ~FakeHarness() override;

  shell::AppHandle handle() const override;
  FakePlatform& platform() const;

  // The window's page posts `message` to the bridge, as the bridge script
  // does; its answer lands in the returned list once the main thread has
  // delivered it.
  std::shared_ptr<Answers> post(std::string_view window, std::string_view message);
  // A page call as the bridge script writes it: {command, args}.
  std::shared_ptr<Answers> invoke(const std::string& command,
                                  const shell::Json& args = shell::Json::object(),
                                  std::string_view window = "main");

  // Turns the main thread until `done` holds; false when the timeout passed
  // first.
  bool run_until(const std::function<bool()>& done,
                 std::chrono::milliseconds timeout = kTimeout) override;
  // The one answer of a call, once the main thread has delivered it.
  std::optional<Answer> answer_of(const std::shared_ptr<Answers>& answers);
  // Turns the main thread until a panel is shown.
  std::optional<ShownPanel> wait_for_panel();

  void finish() override;

  shell::Result<shell::Json> call(std::string_view window, const std::string& command,
                                  const shell::Json& args) override;
  bool is_open(std::string_view label) const override;
  // The fake's panels are the requests as the shell made them: filters by
  // name and buttons in order, and nothing a desktop adds.
  PanelTraits panel_traits() const override {
    return {PanelTrait::named_filters, PanelTrait::button_order};
  }
  // The fake's panels are always shown, and answered oldest first.
  std::vector<Panel> panels() const override;

 private:
  explicit FakeHarness(shell::App app);

  shell::App app_;
};

}  // namespace test
