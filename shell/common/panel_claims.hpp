#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "shell/error.hpp"

namespace shell::detail {

// The answer to a panel asked for while its window already shows one.
Error another_panel_open();

// At most one panel at a time for each window: a page that asks for panels in
// a loop must not stack them up. Any thread.
class PanelClaims : public std::enable_shared_from_this<PanelClaims> {
 public:
  // Holds a window's one panel until it goes.
  class Claim {
   public:
    Claim(Claim&&) noexcept = default;
    Claim& operator=(Claim&&) noexcept = default;
    ~Claim();

   private:
    friend class PanelClaims;
    Claim(std::shared_ptr<PanelClaims> claims, std::string window);

    std::shared_ptr<PanelClaims> claims_;
    std::string window_;
  };

  // The window's claim, or none while it holds one already. A panel for no
  // named window is one for the window that panels go to by default.
  std::optional<Claim> claim(const std::optional<std::string>& window);

 private:
  void release(const std::string& window);

  std::mutex mutex_;
  std::set<std::string, std::less<>> claimed_;
};

}  // namespace shell::detail
