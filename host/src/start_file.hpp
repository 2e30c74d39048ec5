#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "shell/invocation.hpp"

namespace host {

// The document given on the command line, told to the page once.
class StartFile {
 public:
  explicit StartFile(std::optional<std::filesystem::path> path);

  // The body of the start_file command, run as a task on a worker thread:
  // the first call reads the document as the open command reads the chosen
  // file and answers the same way; without a document, and for every later
  // call (a page loaded again), it answers null.
  void answer(shell::Invocation invocation) const;

 private:
  struct Taken;
  std::optional<std::filesystem::path> path_;
  std::shared_ptr<Taken> taken_;
};

}  // namespace host
