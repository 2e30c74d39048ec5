/*
 * Checks the settings step by step and returns the first problem found. The identifier comes
 * first, then each window together with the uniqueness of its label, then the windows that the
 * grants name, and last the icon. Nothing is changed or collected on the way, so one call reports
 * one problem.
 */
#include "common/settings_check.hpp"

#include "common/image_check.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace shell::detail {
namespace {

Error window_error(const WindowSettings& window, std::string_view problem) {
  return Error{"The window \"" + std::string(window.label) + "\" " + std::string(problem)};
}

Result<void> check_window(const WindowSettings& window, const AssetSet& assets) {
  if (window.label.empty()) return std::unexpected(Error{"A window has no label"});
  // A leading "//" has no scheme, yet a browser reads what follows as another host, so it is
  // refused as well.
  if (window.url.find("://") != std::string_view::npos || window.url.starts_with("//")) {
    return std::unexpected(window_error(window, "may show only the application's own pages"));
  }
  // Assets are looked up with a leading slash: "index.html" is sought as "/index.html", and an
  // empty url as "/".
  std::string key(window.url);
  if (!key.starts_with('/')) key.insert(key.begin(), '/');
  if (!assets.contains(key))
    return std::unexpected(window_error(window, "shows " + key + ", which is not packed"));
  if (window.width <= 0 || window.height <= 0)
    return std::unexpected(window_error(window, "has no size"));
  return {};
}

// The reverse-DNS form that every platform takes: GLib's application
// identifiers and Apple's bundle identifiers. At least two elements of ASCII
// letters, digits and hyphens, none empty and none starting with a digit.
bool is_valid_identifier(std::string_view identifier) {
  if (identifier.empty() || identifier.size() > 255) return false;
  std::size_t elements = 0;
  for (std::size_t start = 0; start <= identifier.size(); ++elements) {
    // Without a further dot, find gives npos and min turns it into the size, so start ends one
    // past the size and the loop stops. "com.example" gives 0 to 3, then 4 to 11, then start 12:
    // two elements. "com." still enters with start 4, finds an empty element and is refused.
    const auto end = std::min(identifier.find('.', start), identifier.size());
    const auto element = identifier.substr(start, end - start);
    if (element.empty() || std::isdigit(static_cast<unsigned char>(element.front()))) return false;
    for (const char c : element) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    }
    start = end + 1;
  }
  return elements >= 2;
}

}  // namespace

Result<void> check_settings(const Settings& settings, const AssetSet& assets) {
  if (!is_valid_identifier(settings.product.identifier)) {
    return std::unexpected(Error{"\"" + std::string(settings.product.identifier) +
                                 "\" is not a valid application identifier"});
  }
  for (auto it = settings.windows.begin(); it != settings.windows.end(); ++it) {
    if (auto checked = check_window(*it, assets); !checked) return checked;
    // Looks only at the windows before this one, so a repeated label is reported at its second
    // use.
    if (std::any_of(settings.windows.begin(), it,
                    [&](const auto& w) { return w.label == it->label; })) {
      return std::unexpected(window_error(*it, "is listed twice"));
    }
  }
  for (const auto& grant : settings.grants) {
    for (const auto label : grant.windows) {
      if (std::ranges::find(settings.windows, label, &WindowSettings::label) ==
          settings.windows.end()) {
        return std::unexpected(
            Error{"A grant names the unknown window \"" + std::string(label) + "\""});
      }
    }
  }
  return check_image(settings.icon, "The application icon");
}

}  // namespace shell::detail
