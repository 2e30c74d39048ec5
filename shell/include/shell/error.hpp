#pragma once

#include <expected>
#include <string>

namespace shell {

// A failure, described in one plain text for the person who will read it.
struct Error {
  std::string message;
};

template <class T>
using Result = std::expected<T, Error>;

}  // namespace shell
