/*
 * Carries out --check and --convert without a window. Each file's text, or the reason it could not
 * be read, travels as a JSON request to the driver kept in a script engine, and the driver's
 * answer supplies the lines to print, the report or document, and the status. An unreadable file
 * therefore still reaches the driver, while a failing engine or an answer that is no object ends
 * the command at once as failed.
 */
#include "document_commands.hpp"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "document_core.hpp"
#include "document_reader.hpp"
#include "document_writer.hpp"
#include "path_text.hpp"
#include "product.hpp"

namespace host {
namespace {

using Json = nlohmann::json;

// Relies on the enumerators rising with severity: noted (1) and failed (2) give failed, so a later
// fine file cannot hide an earlier failure.
CommandStatus worse(CommandStatus one, CommandStatus other) { return std::max(one, other); }

// A fault of the program itself (the packed scripts), not of a file.
CommandStatus broken(std::ostream& err, const std::string& what) {
  err << product::kProgram << ": " << what << "\n";
  return CommandStatus::failed;
}

// What the driver is given of one file: its text as the window's reader
// reads it, or the reason that reader refused it.
Json file_request(std::string_view command, const std::string& file,
                  const std::optional<std::string>& os) {
  const std::filesystem::path path(file);
  auto text = read_document_text(path);
  // A path such as "docs/" has no filename, so the whole path becomes the name. Text and reason
  // both start as null, and exactly one is filled in below.
  Json request = {{"command", command},
                  {"file", utf8_text(file)},
                  {"name", path_text(path.has_filename() ? path.filename() : path)},
                  {"text", nullptr},
                  {"reason", nullptr},
                  {"os", os ? Json(*os) : Json(nullptr)}};
  if (text) {
    request["text"] = std::move(*text);
  } else {
    request["reason"] = text.error().message;
  }
  return request;
}

// The driver's answer to one request, parsed.
Result<Json> ask(ScriptEngine& engine, const Json& request) {
  // The replace handler turns bytes that are not UTF-8, possible in a platform name typed by the
  // user, into U+FFFD; the default handler would throw.
  auto answer = engine.call(request.dump(-1, ' ', false, Json::error_handler_t::replace));
  if (!answer) return std::unexpected(answer.error());
  // With exceptions off, malformed JSON comes back as a discarded value, which the next line turns
  // into an error.
  auto parsed = Json::parse(*answer, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return failure("The driver answered no object");
  return parsed;
}

void print_lines(const Json& lines, std::ostream& stream) {
  for (const auto& line : lines) stream << line.get<std::string>() << "\n";
}

// One line for each file's report, as the driver wrote it.
void print_reports(const std::vector<std::string>& reports, std::ostream& out) {
  out << "[";
  // The reports are already JSON text and go in unescaped. Two reports A and B print as "[", "
  // A,", " B" and "]" on four lines; none at all still gives a valid empty array.
  for (std::size_t at = 0; at < reports.size(); ++at) {
    out << (at > 0 ? ",\n " : "\n ") << reports[at];
  }
  out << "\n]\n";
}

CommandStatus status_of(const Json& answer) {
  // An answer without a status counts as failed.
  return static_cast<CommandStatus>(answer.value("status", 2));
}

}  // namespace

CommandStatus run_check(const CheckFiles& check, std::ostream& out, std::ostream& err) {
  auto engine = start_command_line_core();
  if (!engine) return broken(err, engine.error().message);
  auto status = CommandStatus::fine;
  std::vector<std::string> reports;
  for (const auto& file : check.files) {
    auto answer = ask(**engine, file_request("check", file, check.os));
    // Leaves before print_reports, so with --json no partial array is printed.
    if (!answer) return broken(err, answer.error().message);
    // A missing "err" becomes null through this operator[], and looping over null prints nothing.
    print_lines((*answer)["err"], err);
    if (check.json) {
      reports.push_back((*answer)["report"].get<std::string>());
    } else {
      print_lines((*answer)["out"], out);
    }
    status = worse(status, status_of(*answer));
  }
  if (check.json) print_reports(reports, out);
  out.flush();
  return status;
}

CommandStatus run_convert(const ConvertFile& convert, std::ostream& out, std::ostream& err) {
  auto engine = start_command_line_core();
  if (!engine) return broken(err, engine.error().message);
  auto answer = ask(**engine, file_request("convert", convert.file, convert.to));
  if (!answer) return broken(err, answer.error().message);
  print_lines((*answer)["err"], err);
  const auto status = status_of(*answer);
  // Without a document nothing is written, and an existing output file stays untouched.
  if (!answer->contains("document")) return status;
  const auto document = (*answer)["document"].get<std::string>();
  if (!convert.output) {
    out << document << std::flush;
    return status;
  }
  // This matters when the save creates the file; an existing one keeps its own permission bits.
  const auto new_file =
      answer->value("ownerOnly", false) ? NewFile::owner_only : NewFile::as_umask_allows;
  // The input was read whole before this point, so the output may name the same file.
  if (auto written = write_document(*convert.output, document, new_file); !written) {
    err << "Could not write " << utf8_text(*convert.output) << ": " << written.error().message
        << ".\n";
    return CommandStatus::failed;
  }
  return status;
}

}  // namespace host
