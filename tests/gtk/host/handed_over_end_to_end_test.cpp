// A document handed to the running wizard: a later start of the program
// given a file, on a session bus of the test's own, reaches the window that
// runs already, which opens it as a file given at start, asking first when
// answers would be replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files.hpp"
#include "session_bus.hpp"
#include "wizard.hpp"

namespace {

namespace fs = std::filesystem;
using namespace test;

class HandedOver : public testing::Test {
 protected:
  void SetUp() override {
    write_file(document_, "{\n  \"settings\": {\n    \"enable-dco\": true\n  }\n}");
    wizard_.emplace();
  }

  // The program started again while the wizard runs, with these arguments:
  // it ends at once, having printed nothing.
  void start_again(const std::vector<std::string>& args) {
    std::vector<std::string> line = {GCW_PROGRAM};
    line.insert(line.end(), args.begin(), args.end());
    const auto ran = run_program(line);
    ASSERT_TRUE(ran) << ran.error();
    EXPECT_EQ(*ran, "");
  }

  std::optional<Panel> replace_question() {
    return wizard_->harness().wait_for_panel([](const Panel& panel) {
      return panel.text == "Opening corp.tlxc replaces the answers entered so far.";
    });
  }

  std::string step_shown() {
    return wizard_->script("return document.querySelector('.dot.active').textContent;");
  }

  const TempFolder folder_;
  // The wizard runs once for its desktop session: this one.
  const SessionBus bus_;
  const fs::path document_ = folder_.path() / "corp.tlxc";
  std::optional<Wizard> wizard_;
};

TEST_F(HandedOver, ALaterStartWithAFileOpensItInTheRunningWindow) {
  start_again({document_.string()});
  wizard_->wait_for("document.getElementById('status').textContent === 'Opened corp.tlxc.'");
  EXPECT_EQ(step_shown(), "Review & Finish");
  EXPECT_EQ(wizard_->review(), read_file(document_));
}

TEST_F(HandedOver, TheRunningWindowAsksBeforeItReplacesAnswers) {
  wizard_->click(".os-option", "Windows");
  wizard_->next_to("URL / SiteTag Import");
  wizard_->type_into("URL / SiteTag", "vpn.example.com");

  start_again({document_.string()});
  auto question = replace_question();
  ASSERT_TRUE(question);
  wizard_->harness().press(*question, "Cancel");

  // Asked again, the answers are as they were: Cancel replaced nothing.
  start_again({document_.string()});
  question = replace_question();
  ASSERT_TRUE(question);
  EXPECT_EQ(step_shown(), "URL / SiteTag Import");
  EXPECT_EQ(wizard_->script("return document.querySelector('#step-body input').value;"),
            "vpn.example.com");
  wizard_->harness().press(*question, "Replace Answers");
  wizard_->wait_for("document.getElementById('status').textContent === 'Opened corp.tlxc.'");
  EXPECT_EQ(wizard_->review(), read_file(document_));
}

TEST_F(HandedOver, ALaterStartWithoutAFileLeavesTheRunningWindowAsItIs) {
  start_again({});
  EXPECT_TRUE(wizard_->harness().is_open("main"));
  EXPECT_EQ(step_shown(), "Welcome");
  EXPECT_EQ(wizard_->status(), "");
}

}  // namespace
