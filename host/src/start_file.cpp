/*
 * Queues documents to open and answers each request with the next. hand_over() appends at the back
 * and answer() takes from the front, both under the queue's mutex.
 */
#include "start_file.hpp"

#include <deque>
#include <mutex>
#include <utility>

#include "open_config.hpp"

namespace host {

struct StartFile::Pending {
  std::mutex mutex;
  std::deque<shell::Result<std::filesystem::path>> documents;

  std::optional<shell::Result<std::filesystem::path>> take() {
    std::lock_guard lock(mutex);
    if (documents.empty()) return std::nullopt;
    auto next = std::move(documents.front());
    documents.pop_front();
    return next;
  }
};

StartFile::StartFile(std::optional<std::filesystem::path> path)
    : pending_(std::make_shared<Pending>()) {
  if (path) pending_->documents.push_back(std::move(*path));
}

void StartFile::answer(shell::Invocation invocation) const {
  // The document has left the queue by now, so one that then cannot be read is not offered again.
  auto next = pending_->take();
  if (!next) return std::move(invocation.responder).resolve(nullptr);
  // An entry may itself be an error, queued by hand_over() when the location gave no path.
  if (!*next) return std::move(invocation.responder).reject(next->error().message);
  answer_with_document(invocation.app, std::move(invocation.responder), **next);
}

void StartFile::hand_over(const shell::FileLocation& document) const {
  auto path = document.to_path();
  std::lock_guard lock(pending_->mutex);
  pending_->documents.push_back(std::move(path));
}

}  // namespace host
