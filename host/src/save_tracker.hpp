#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "document_writer.hpp"
#include "result.hpp"
#include "shell/facility.hpp"
#include "shell/invocation.hpp"

namespace host {

// The saves of each window: those under way and how each one ended.
//
// A page loaded again while a save was under way never got its answer, so
// it asks how the save ended: {"answer": path or null}, as save_config
// answered, or {"error": text}, as it refused. Quitting gives the saves that
// are writing a moment to finish and then removes the hidden file of each one
// that has not, so that none is left beside the document; the document itself
// stays as it was.
class SaveTracker final : public shell::Facility {
 public:
  static constexpr std::string_view kName = "saves";
  // Long enough for a document to reach any disk that still answers.
  static constexpr std::chrono::milliseconds kQuitWait{2000};
  // Said of a save whose task ended without telling how it ended.
  static constexpr std::string_view kEndedUntold = "The save ended without an answer";
  static constexpr std::string_view kQuitting = "The program is quitting before the save ended";

  struct Outcome;
  struct State;

  // The writing of one save, counted until it goes.
  class Writing {
   public:
    Writing(Writing&&) noexcept = default;
    Writing& operator=(Writing&&) = delete;
    ~Writing();
    // Tells the writer's hidden file to the tracker.
    TempFileWatch watch() const;

   private:
    friend class SaveTracker;
    explicit Writing(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
  };

  // One save of a window, from begin() until it is told how it ended (or
  // goes untold).
  class Save {
   public:
    Save(Save&&) noexcept = default;
    Save& operator=(Save&&) = delete;
    ~Save();
    // The writing that may begin; none once quitting has begun.
    std::optional<Writing> start_writing() const;
    void answered(const shell::Json& answer);
    void refused(const shell::Json& error);

   private:
    friend class SaveTracker;
    Save(std::shared_ptr<State> state, std::shared_ptr<Outcome> outcome);
    void end(shell::Json outcome);
    std::shared_ptr<State> state_;
    std::shared_ptr<Outcome> outcome_;
  };

  explicit SaveTracker(std::chrono::milliseconds quit_wait = kQuitWait);

  // The window's save that begins now.
  Save begin(const std::string& window);
  // How the window's first save still under way ended, once it has, else
  // how the save that ended last did; null when it has made none since
  // start. Waits while it is under way, until quitting begins.
  Result<shell::Json> last(const std::string& window) const;

  std::string_view name() const override { return kName; }
  shell::Result<void> initialise(const shell::AppHandle&) override { return {}; }
  // Waits up to the quit wait for the writings to end, then removes the
  // hidden files of those still under way (a writing that makes one later has
  // it removed at once) and answers whoever waits for a save still under way.
  void shutdown() override;
  shell::Handled handle(shell::Invocation) override { return shell::Handled::no; }

 private:
  std::chrono::milliseconds quit_wait_;
  std::shared_ptr<State> state_;
};

// The body of the save_outcome command: answers last() for the calling window.
void save_outcome(shell::Invocation invocation);

}  // namespace host
