#include "common/panel_claims.hpp"

#include <utility>

namespace shell::detail {
namespace {

// As parent_window() picks it while the main window is open, which it is
// whenever the page can ask for a panel.
constexpr std::string_view kDefaultWindow = "main";

}  // namespace

Error another_panel_open() { return Error{"Another dialog is already open."}; }

PanelClaims::Claim::Claim(std::shared_ptr<PanelClaims> claims, std::string window)
    : claims_(std::move(claims)), window_(std::move(window)) {}

PanelClaims::Claim::~Claim() {
  if (claims_) claims_->release(window_);
}

std::optional<PanelClaims::Claim> PanelClaims::claim(const std::optional<std::string>& window) {
  std::string label = window.value_or(std::string(kDefaultWindow));
  {
    std::lock_guard lock(mutex_);
    if (!claimed_.insert(label).second) return std::nullopt;
  }
  return Claim(shared_from_this(), std::move(label));
}

void PanelClaims::release(const std::string& window) {
  std::lock_guard lock(mutex_);
  claimed_.erase(window);
}

}  // namespace shell::detail
