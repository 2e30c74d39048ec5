#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "result.hpp"
#include "shell/facility.hpp"
#include "shell/invocation.hpp"

namespace host {

// How each window's last save ended, for a page that was loaded again while
// it was under way and so never got its answer: {"answer": path or null}, as
// save_config answered, or {"error": text}, as it refused.
class SaveOutcomes final : public shell::Facility {
 public:
  static constexpr std::string_view kName = "save_outcomes";
  // Said of a save whose task ended without telling how it ended.
  static constexpr std::string_view kEndedUntold = "The save ended without an answer";
  static constexpr std::string_view kQuitting = "The program is quitting before the save ended";

  struct Outcome;
  struct State;

  // One save of a window, from begin() until it is told how it ended (or
  // goes untold).
  class Save {
   public:
    Save(Save&&) noexcept = default;
    Save& operator=(Save&&) = delete;
    ~Save();
    void answered(const shell::Json& answer);
    void refused(const shell::Json& error);

   private:
    friend class SaveOutcomes;
    Save(std::shared_ptr<State> state, std::shared_ptr<Outcome> outcome);
    void end(shell::Json outcome);
    std::shared_ptr<State> state_;
    std::shared_ptr<Outcome> outcome_;
  };

  SaveOutcomes();

  // The window's save that begins now.
  Save begin(const std::string& window);
  // How the window's first save still under way ended, once it has, else
  // how the save that ended last did; null when it has made none since
  // start. Waits while it is under way, until quitting begins.
  Result<shell::Json> last(const std::string& window) const;

  std::string_view name() const override { return kName; }
  shell::Result<void> initialise(const shell::AppHandle&) override { return {}; }
  // Answers whoever waits for a save still under way.
  void shutdown() override;
  shell::Handled handle(shell::Invocation) override { return shell::Handled::no; }

 private:
  std::shared_ptr<State> state_;
};

// The body of the save_outcome command: answers last() for the calling window.
void save_outcome(shell::Invocation invocation);

}  // namespace host
