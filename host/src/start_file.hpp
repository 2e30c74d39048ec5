#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "shell/dialog.hpp"
#include "shell/invocation.hpp"

namespace host {

// The document given on the command line, and those handed over once the
// wizard runs, each told to the page once, in the order they came. Copies
// share the documents.
class StartFile {
 public:
  explicit StartFile(std::optional<std::filesystem::path> path);

  // The body of the start_file command, run as a task on a worker thread:
  // the next document not yet told is read as the open command reads the
  // chosen file and answered the same way; when every one has been told (a
  // page loaded again), it answers null.
  void answer(shell::Invocation invocation) const;

  // A document that the desktop handed over after start; any thread. One
  // that is no local file is answered with its refusal.
  void hand_over(const shell::FileLocation& document) const;

 private:
  struct Pending;
  std::shared_ptr<Pending> pending_;
};

}  // namespace host
