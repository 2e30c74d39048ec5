#include "save_config.hpp"

#include <utility>

#include "document_writer.hpp"
#include "path_text.hpp"
#include "save_arguments.hpp"
#include "shell/dialog.hpp"

namespace host {

void save_config(shell::Invocation& invocation) {
  auto& responder = invocation.responder;
  auto arguments = read_save_arguments(invocation.command, invocation.args);
  if (!arguments) return std::move(responder).reject(arguments.error().message);

  auto* dialog = invocation.app.facility<shell::DialogFacility>();
  if (!dialog) return std::move(responder).reject("The save panel is not available");
  shell::SaveRequest request;
  request.file_name = std::move(arguments->default_name);
  request.directory = std::move(arguments->default_folder);
  auto location = dialog->save(std::move(request));
  if (!location) return std::move(responder).reject(location.error().message);
  if (!*location) return std::move(responder).resolve(nullptr);

  auto path = (*location)->to_path();
  if (!path) return std::move(responder).reject(path.error().message);
  if (auto written = write_document(*path, arguments->content); !written) {
    return std::move(responder).reject(written.error().message);
  }
  std::move(responder).resolve(path_text(*path));
}

}  // namespace host
