/*
 * Lets the user choose a document, reads it and answers the page's call. open_config settles the
 * call itself while it has no path: a missing panel or a failure rejects, a cancelled panel
 * resolves with null. With a path it moves the responder on to answer_with_document, which needs
 * no panel.
 */
#include "open_config.hpp"

#include <utility>

#include "document_reader.hpp"
#include "last_folder.hpp"
#include "opened_document.hpp"
#include "path_text.hpp"
#include "shell/dialog.hpp"

namespace host {
namespace {

shell::OpenRequest open_request() {
  shell::OpenRequest request;
  request.filters = {{"Configuration documents", {"tlxc", "plist"}}, {"All files", {}}};
  return request;
}

}  // namespace

void open_config(shell::Invocation invocation) {
  auto& responder = invocation.responder;
  auto* dialog = invocation.app.facility<shell::DialogFacility>();
  if (!dialog) return std::move(responder).reject("The open panel is not available");
  auto location = dialog->open(open_request());
  if (!location) return std::move(responder).reject(location.error().message);
  if (!*location) return std::move(responder).resolve(nullptr);

  auto path = (*location)->to_path();
  if (!path) return std::move(responder).reject(path.error().message);
  answer_with_document(invocation.app, std::move(responder), *path);
}

void answer_with_document(const shell::AppHandle& app, shell::Responder responder,
                          const std::filesystem::path& path) {
  auto content = read_document(path);
  if (!content) return std::move(responder).reject(content.error().message);
  // Both records are made only after the read succeeded, so a document that cannot be read changes
  // neither the remembered folder nor the path that told_as matches.
  LastFolder::from_environment().remember(path);
  if (auto* opened = app.facility<OpenedDocument>()) opened->remember(path);
  std::move(responder).resolve({{"path", path_text(path)},
                                {"name", path_text(path.filename())},
                                {"content", std::move(*content)}});
}

}  // namespace host
