#pragma once

// A dialog facility for commands tested without a platform: every panel is
// answered at once with what the test set, and every request is kept.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "answers.hpp"
#include "files.hpp"
#include "scoped_variable.hpp"
#include "shell/dialog.hpp"

namespace test {

using FileAnswer = shell::Result<std::optional<shell::FileLocation>>;

class ScriptedDialog final : public shell::DialogFacility {
 public:
  shell::Result<void> initialise(const shell::AppHandle&) override { return {}; }
  shell::Handled handle(shell::Invocation) override { return shell::Handled::no; }
  FileAnswer save(shell::SaveRequest request) override {
    save_requests.push_back(std::move(request));
    return answer;
  }
  FileAnswer open(shell::OpenRequest request) override {
    open_requests.push_back(std::move(request));
    return answer;
  }

  FileAnswer answer = std::nullopt;
  std::vector<shell::SaveRequest> save_requests;
  std::vector<shell::OpenRequest> open_requests;
};

class NoTasks final : public shell::TaskRuntime {
 public:
  void spawn(shell::UniqueFunction<void()>) override { ADD_FAILURE() << "no task expected"; }
};

// What a command's handle reaches: the dialog, when there is one.
class AppWithDialog final : public shell::detail::AppServices {
 public:
  shell::Facility* find_facility(std::string_view name) const override {
    return name == shell::DialogFacility::kName ? dialog : nullptr;
  }
  shell::TaskRuntime& runtime() override { return tasks; }

  shell::DialogFacility* dialog = nullptr;
  NoTasks tasks;
};

// Runs a command's body on the test's thread, as its task would, with the
// scripted dialog, on real files in a folder of the test's own.
class DialogCommandTest : public testing::Test {
 protected:
  DialogCommandTest() { app_->dialog = &dialog_; }

  // Every answer given so far.
  std::vector<Answer> run_body(std::string command, void (*body)(shell::Invocation),
                               shell::Json args) {
    body(test::invocation(std::move(command), answers_, shell::AppHandle(app_), std::move(args)));
    return answers_->now();
  }

  TempFolder folder_;
  // The folder remembered between saves lives here, not in the user's home.
  TempFolder state_home_;
  ScopedVariable state_variable_{"XDG_STATE_HOME", state_home_.path().native()};
  ScriptedDialog dialog_;
  std::shared_ptr<AppWithDialog> app_ = std::make_shared<AppWithDialog>();
  std::shared_ptr<Answers> answers_ = std::make_shared<Answers>();
};

// The location of a local file as a panel gives it: a file URI, every byte
// but the unreserved ones percent-encoded.
inline shell::FileLocation file_location(const std::filesystem::path& path) {
  std::string uri = "file://";
  for (const unsigned char byte : path.native()) {
    if (std::isalnum(byte) || std::string_view("/-._~").find(byte) != std::string_view::npos) {
      uri += static_cast<char>(byte);
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += {'%', kHex[byte >> 4], kHex[byte & 15]};
    }
  }
  return shell::FileLocation(uri);
}

}  // namespace test
