// A document handed to the running wizard: a later start of the program
// given a file, on a session bus of the test's own, reaches the window that
// runs already, which opens it as a file given at start, asking first when
// answers would be replaced.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files.hpp"
#include "scoped_variable.hpp"
#include "wizard.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace test;

// A session bus of its own, for as long as the object lives.
class SessionBus {
 public:
  explicit SessionBus(const fs::path& folder)
      : socket_(folder / "bus"),
        address_("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + socket_.string()) {
    const std::string listen = "--address=unix:path=" + socket_.string();
    const char* args[] = {"dbus-daemon", "--session", "--nofork", listen.c_str(), nullptr};
    if (posix_spawnp(&daemon_, "dbus-daemon", nullptr, nullptr, const_cast<char**>(args),
                     environ) != 0) {
      daemon_ = 0;
    }
  }
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;
  ~SessionBus() {
    if (daemon_ == 0) return;
    kill(daemon_, SIGTERM);
    waitpid(daemon_, nullptr, 0);
  }

  bool started() const { return daemon_ != 0; }
  const fs::path& socket() const { return socket_; }

 private:
  const fs::path socket_;
  const ScopedVariable address_;
  pid_t daemon_ = 0;
};

class HandedOver : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bus_.started());
    // The bus takes calls once its socket is there.
    std::error_code unknown;
    ASSERT_TRUE(GtkHarness::loop_until([&] { return fs::exists(bus_.socket(), unknown); },
                                       std::chrono::seconds(10)));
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
  const SessionBus bus_{folder_.path()};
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
