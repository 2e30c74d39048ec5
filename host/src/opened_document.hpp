#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "shell/facility.hpp"

namespace host {

// The real path of the document that the page was given last. The page knows
// a path only as text, in which a name that is not UTF-8 has its bytes
// replaced; a save proposed in the folder and under the name that the page
// was told is proposed for this file itself.
class OpenedDocument final : public shell::Facility {
 public:
  static constexpr std::string_view kName = "opened";

  void remember(const std::filesystem::path& path);

  // The document whose folder and name read as `folder` and `name`, if the
  // page was told of it so.
  std::optional<std::filesystem::path> told_as(std::string_view folder,
                                               std::string_view name) const;

  std::string_view name() const override { return kName; }
  shell::Result<void> initialise(const shell::AppHandle&) override { return {}; }
  shell::Handled handle(shell::Invocation) override { return shell::Handled::no; }

 private:
  mutable std::mutex mutex_;  // opened and saved from workers
  std::optional<std::filesystem::path> path_;
};

}  // namespace host
