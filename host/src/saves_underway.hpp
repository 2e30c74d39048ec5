#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "document_writer.hpp"
#include "shell/facility.hpp"

namespace host {

// The saves under way. Quitting gives them a moment to finish and then
// removes the hidden file of each one that has not, so that none is left
// beside the document; the document itself stays as it was.
class SavesUnderway final : public shell::Facility {
 public:
  static constexpr std::string_view kName = "saves";
  // Long enough for a document to reach any disk that still answers.
  static constexpr std::chrono::milliseconds kQuitWait{2000};

  // One save, counted from begin() until it goes.
  class Save {
   public:
    Save(Save&&) noexcept = default;
    Save& operator=(Save&&) = delete;
    ~Save();
    // Tells the writer's hidden file to this list.
    TempFileWatch watch() const;

   private:
    friend class SavesUnderway;
    struct State;
    explicit Save(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
  };

  explicit SavesUnderway(std::chrono::milliseconds quit_wait = kQuitWait);

  // A save that may begin; none once quitting has begun.
  std::optional<Save> begin();

  std::string_view name() const override { return kName; }
  shell::Result<void> initialise(const shell::AppHandle&) override { return {}; }
  // Waits up to the quit wait for the saves to end, then removes the hidden
  // files of those still under way; a save that makes one later has it
  // removed at once.
  void shutdown() override;
  shell::Handled handle(shell::Invocation) override { return shell::Handled::no; }

 private:
  std::chrono::milliseconds quit_wait_;
  std::shared_ptr<Save::State> state_;
};

}  // namespace host
