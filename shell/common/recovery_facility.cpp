/*
 * Lets a page leave answers with a shared PageRecovery and ask for them back. handle() hands calls
 * to dispatch() with kCommands, whose two handlers turn what PageRecovery returns into a resolve
 * or reject. The window label comes from the invocation's access data, not from the page's
 * arguments, and tells whose answers are meant.
 */
#include "common/recovery_facility.hpp"

#include <string>
#include <utility>

#include "common/bridge_script.hpp"
#include "common/facility_dispatch.hpp"
#include "shell/invocation.hpp"

namespace shell::detail {
namespace {

class RecoveryFacility final : public Facility {
 public:
  explicit RecoveryFacility(std::shared_ptr<PageRecovery> recovery)
      : recovery_(std::move(recovery)),
        page_script_(shell_script("recovery.js", {{"mostBytes", PageRecovery::kMostKeptBytes},
                                                  {"tooLarge", PageRecovery::kTooLarge},
                                                  {"memoryOnly", PageRecovery::kMemoryOnly}})) {}

  std::string_view name() const override { return "recovery"; }

  Result<void> initialise(const AppHandle&) override { return {}; }

  // A view into page_script_, so it holds only as long as this facility lives.
  std::string_view page_script() const override { return page_script_; }

  std::span<const PageCommand> page_commands() const override { return kCommands.commands(); }

  Handled handle(Invocation invocation) override {
    return dispatch(kCommands, *this, std::move(invocation));
  }

 private:
  static const MemberTable<RecoveryFacility, 2> kCommands;

  void keep_answers(Invocation invocation) {
    // The arguments may be moved out here, so nothing below reads invocation.args.
    auto kept = recovery_->keep(invocation.access.window_label, std::move(invocation.args));
    if (!kept) {
      std::move(invocation.responder).reject(kept.error().message);
    } else {
      std::move(invocation.responder).resolve(nullptr);
    }
  }

  void kept_answers(Invocation invocation) {
    std::move(invocation.responder)
        .resolve(recovery_->take_restored(invocation.access.window_label));
  }

  const std::shared_ptr<PageRecovery> recovery_;
  const std::string page_script_;
};

// Defined outside the class body but still in its scope, so the table can name the private
// handlers.
constexpr MemberTable<RecoveryFacility, 2> RecoveryFacility::kCommands({
    {{"keep_answers"}, &RecoveryFacility::keep_answers},
    {{"kept_answers"}, &RecoveryFacility::kept_answers},
});

}  // namespace

std::unique_ptr<Facility> make_recovery_facility(std::shared_ptr<PageRecovery> recovery) {
  return std::make_unique<RecoveryFacility>(std::move(recovery));
}

}  // namespace shell::detail
