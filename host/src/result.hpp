#pragma once

#include <string>
#include <utility>

#include "shell/error.hpp"

namespace host {

// What the host's own work gives: a value, or the shell's Error, one text for
// the person who reads it, which a command passes on as its rejection. (A
// system call's result keeps its error number, which callers decide on.)
template <class T>
using Result = shell::Result<T>;

inline std::unexpected<shell::Error> failure(std::string message) {
  return std::unexpected(shell::Error{std::move(message)});
}

}  // namespace host
