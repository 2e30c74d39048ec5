#pragma once

#include <filesystem>

#include "shell/invocation.hpp"

namespace host {

// The body of the open command, run as a task on a worker thread. Reads no
// arguments; answers the call through the invocation's responder with null
// when the open panel is cancelled, else as answer_with_document does.
void open_config(shell::Invocation invocation);

// Reads the document at `path` and answers with its "path", "name" and
// "content", or rejects with the reader's text. What the page is told of an
// opened document, whether it was chosen in the panel or given at start; the
// application's OpenedDocument keeps its real path.
void answer_with_document(const shell::AppHandle& app, shell::Responder responder,
                          const std::filesystem::path& path);

}  // namespace host
