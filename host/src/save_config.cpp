#include "save_config.hpp"

namespace host {

void save_config(shell::Invocation& invocation) {
  std::move(invocation.responder).reject("save_config is not implemented yet");
}

}  // namespace host
