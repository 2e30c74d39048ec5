#include "save_config.hpp"

#include <optional>
#include <utility>

#include "document_writer.hpp"
#include "last_folder.hpp"
#include "opened_document.hpp"
#include "path_text.hpp"
#include "result.hpp"
#include "save_arguments.hpp"
#include "save_tracker.hpp"
#include "shell/dialog.hpp"

namespace host {
namespace {

// The page's folder first (that of the document it opened), then the one
// remembered; without either the panel starts where the platform chooses.
// The opened document's folder and name as the page was told them stand for
// that document itself, whatever bytes its path holds.
shell::SaveRequest save_request(SaveArguments& arguments, const LastFolder& last_folder,
                                const OpenedDocument* opened) {
  shell::SaveRequest request;
  const auto document =
      opened && arguments.default_folder
          ? opened->told_as(arguments.default_folder->native(), arguments.default_name)
          : std::nullopt;
  if (document) {
    arguments.default_folder = document->parent_path();
    arguments.default_name = document->filename().native();
  }
  request.file_name = std::move(arguments.default_name);
  request.directory =
      arguments.default_folder ? std::move(arguments.default_folder) : last_folder.read();
  if (arguments.type) {
    request.filters = {
        {std::string(arguments.type->filter_name), {std::string(arguments.type->extension)}},
        {"All files", {}}};
    request.default_extension = std::string(arguments.type->extension);
  }
  return request;
}

// The saved path as the page is told it, or null when the panel was cancelled.
Result<shell::Json> save(shell::Invocation& invocation, const SaveTracker::Save* tracked) {
  auto arguments = read_save_arguments(invocation.command, invocation.args);
  if (!arguments) return std::unexpected(arguments.error());

  auto* dialog = invocation.app.facility<shell::DialogFacility>();
  if (!dialog) return failure("The save panel is not available");
  const auto last_folder = LastFolder::from_environment();
  auto location = dialog->save(
      save_request(*arguments, last_folder, invocation.app.facility<OpenedDocument>()));
  if (!location) return std::unexpected(location.error());
  if (!*location) return nullptr;

  auto path = (*location)->to_path();
  if (!path) return std::unexpected(path.error());
  const auto new_file = arguments->owner_only ? NewFile::owner_only : NewFile::as_umask_allows;
  // Counted, so that quitting lets it finish or removes its hidden file.
  const auto writing = tracked ? tracked->start_writing() : std::nullopt;
  if (tracked && !writing) return failure("Nothing was saved: the program is quitting");
  const TempFileWatch watch = writing ? writing->watch() : TempFileWatch{};
  if (auto written = write_document(*path, arguments->content, new_file, {}, watch); !written) {
    return std::unexpected(written.error());
  }
  last_folder.remember(*path);
  return path_text(*path);
}

}  // namespace

void save_config(shell::Invocation invocation) {
  // Told to the window's page also when it was loaded again meanwhile.
  auto* saves = invocation.app.facility<SaveTracker>();
  auto tracked = saves ? std::optional(saves->begin(invocation.access.window_label)) : std::nullopt;
  auto answer = save(invocation, tracked ? &*tracked : nullptr);
  auto& responder = invocation.responder;
  if (!answer) {
    if (tracked) tracked->refused(answer.error().message);
    return std::move(responder).reject(answer.error().message);
  }
  if (tracked) tracked->answered(*answer);
  std::move(responder).resolve(std::move(*answer));
}

}  // namespace host
