#pragma once

#include <ostream>

#include "command_line.hpp"

namespace host {

// The exit status of --check and --convert: every file opened with nothing
// to say, something noted or not kept, or something not opened or written
// (which wins).
enum class CommandStatus { fine = 0, noted = 1, failed = 2 };

// --check: each file read as Ctrl+O reads it, then judged by the page's own
// core; its notes and what it does not keep are printed on `out`, one line
// each (or as one JSON array), refusals on `err`.
CommandStatus run_check(const CheckFiles& check, std::ostream& out, std::ostream& err);

// --convert: the document of the file's answers for the platform chosen, on
// `out` or saved to the output file as the window saves; the notes on `err`.
CommandStatus run_convert(const ConvertFile& convert, std::ostream& out, std::ostream& err);

}  // namespace host
