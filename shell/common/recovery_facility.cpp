#include "common/recovery_facility.hpp"

#include <string>
#include <utility>

#include "shell/invocation.hpp"

namespace shell::detail {
namespace {

constexpr PageCommand kCommands[] = {{"keep_answers"}, {"kept_answers"}};

// Answers that are surely larger than the host keeps are refused in the page,
// with the host's words: writing out the answers of a large document only
// for the host to refuse them took the page a long task at every change.
std::string page_script_for(std::size_t most_bytes, std::string_view too_large) {
  return R"js((function () {
  'use strict';
  const host = window.__HOST__;
  if (!host) {
    return;
  }
  const MOST_BYTES = )js" +
         std::to_string(most_bytes) + R"js(;
  const TOO_LARGE = )js" +
         Json(too_large).dump() + R"js(;

  // Every string, key and container is written out, with at least two
  // characters more (quotes, brackets), so these add up to no more than the
  // JSON text. The count stops once past the most, and at a value met
  // before, which the bridge answers as ever.
  function surelyLarger(answers) {
    let size = 0;
    const open = [answers];
    const seen = new Set();
    while (open.length > 0) {
      const value = open.pop();
      if (typeof value === 'string') {
        size += value.length + 2;
      } else if (value !== null && typeof value === 'object' && typeof value.toJSON !== 'function') {
        if (seen.has(value)) return false;
        seen.add(value);
        size += 2;
        if (Array.isArray(value)) {
          for (const item of value) open.push(item);
        } else {
          for (const key of Object.keys(value)) {
            const member = value[key];
            // JSON leaves such members out.
            if (member === undefined || typeof member === 'function' || typeof member === 'symbol') continue;
            size += key.length + 3;
            open.push(member);
          }
        }
      }
      if (size > MOST_BYTES) return true;
    }
    return false;
  }

  function keep(answers) {
    try {
      if (surelyLarger(answers)) return Promise.reject(TOO_LARGE);
    } catch (unreadable) {
      // A member that cannot be read: the bridge says so.
    }
    return host.core.invoke('recovery.keep_answers', answers);
  }

  function kept() {
    return host.core.invoke('recovery.kept_answers', {});
  }

  host.recovery = Object.freeze({ keep: keep, kept: kept });
})();
)js";
}

class RecoveryFacility final : public Facility {
 public:
  explicit RecoveryFacility(std::shared_ptr<PageRecovery> recovery)
      : recovery_(std::move(recovery)),
        page_script_(page_script_for(PageRecovery::kMostKeptBytes, PageRecovery::kTooLarge)) {}

  std::string_view name() const override { return "recovery"; }

  Result<void> initialise(const AppHandle&) override { return {}; }

  std::string_view page_script() const override { return page_script_; }

  std::span<const PageCommand> page_commands() const override { return kCommands; }

  Handled handle(Invocation invocation) override {
    const auto& window = invocation.access.window_label;
    if (invocation.command == "recovery.keep_answers") {
      auto kept = recovery_->keep(window, invocation.args);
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
  const std::string page_script_;
};

}  // namespace

std::unique_ptr<Facility> make_recovery_facility(std::shared_ptr<PageRecovery> recovery) {
  return std::make_unique<RecoveryFacility>(std::move(recovery));
}

}  // namespace shell::detail
