#pragma once

#include <memory>

#include "result.hpp"
#include "script_engine.hpp"

namespace host {

// A script engine that has run the packed page's core files, the very bytes
// that the window loads, in the page's order: the documents' readers,
// builder and notes, without the page.
Result<std::unique_ptr<ScriptEngine>> start_document_core();

// The same engine, keeping the command line's driver (host/scripts/) to call.
Result<std::unique_ptr<ScriptEngine>> start_command_line_core();

}  // namespace host
