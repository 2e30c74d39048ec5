#include "start_file.hpp"

#include <atomic>
#include <utility>

#include "open_config.hpp"

namespace host {

struct StartFile::Taken {
  std::atomic<bool> value = false;
};

StartFile::StartFile(std::optional<std::filesystem::path> path)
    : path_(std::move(path)), taken_(std::make_shared<Taken>()) {}

void StartFile::answer(shell::Invocation invocation) const {
  if (!path_ || taken_->value.exchange(true)) {
    return std::move(invocation.responder).resolve(nullptr);
  }
  answer_with_document(invocation.app, std::move(invocation.responder), *path_);
}

}  // namespace host
