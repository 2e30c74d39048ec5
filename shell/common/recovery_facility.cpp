#include "common/recovery_facility.hpp"

#include <utility>

namespace shell::detail {
namespace {

constexpr PageCommand kCommands[] = {{"keep_answers"}, {"kept_answers"}};

constexpr std::string_view kPageScript = R"js((function () {
  'use strict';
  const host = window.__HOST__;
  if (!host) {
    return;
  }

  function keep(answers) {
    return host.core.invoke('recovery.keep_answers', answers);
  }

  function kept() {
    return host.core.invoke('recovery.kept_answers', {});
  }

  host.recovery = Object.freeze({ keep: keep, kept: kept });
})();
)js";

class RecoveryFacility final : public Facility {
 public:
  explicit RecoveryFacility(std::shared_ptr<PageRecovery> recovery)
      : recovery_(std::move(recovery)) {}

  std::string_view name() const override { return "recovery"; }

  Result<void> initialise(const AppHandle&) override { return {}; }

  std::string_view page_script() const override { return kPageScript; }

  std::span<const PageCommand> page_commands() const override { return kCommands; }

  Handled handle(Invocation invocation) override {
    const auto& window = invocation.access.window_label;
    if (invocation.command == "recovery.keep_answers") {
      auto kept = recovery_->keep(window, std::move(invocation.args));
      if (!kept) {
        std::move(invocation.responder).reject(kept.error().message);
      } else {
        std::move(invocation.responder).resolve(nullptr);
      }
    } else if (invocation.command == "recovery.kept_answers") {
      std::move(invocation.responder).resolve(recovery_->take_restored(window));
    } else {
      return Handled::no;
    }
    return Handled::yes;
  }

 private:
  const std::shared_ptr<PageRecovery> recovery_;
};

}  // namespace

std::unique_ptr<Facility> make_recovery_facility(std::shared_ptr<PageRecovery> recovery) {
  return std::make_unique<RecoveryFacility>(std::move(recovery));
}

}  // namespace shell::detail
