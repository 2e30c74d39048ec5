#pragma once

#include <string>

#include "shell/invocation.hpp"

namespace shell::detail {

// The JSON text that carries an answer to the page: a result's value, or an
// error value as the error message, which the bridge script parses back.
// Invalid UTF-8 in a text arrives as U+FFFD rather than failing the answer.
inline std::string reply_text(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace shell::detail
