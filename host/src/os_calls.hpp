#pragma once

#include <cerrno>
#include <expected>
#include <string>

// What the host's file code shares about system calls.
namespace host {

// A failed call as the page is told of it: the system's text for the error
// number, then the number, as in "Permission denied (os error 13)".
std::unexpected<std::string> os_failure(int error);

// Makes `call` again for as long as a signal interrupts it.
template <class Call>
auto retrying(Call call) {
  decltype(call()) status;
  do {
    status = call();
  } while (status == -1 && errno == EINTR);
  return status;
}

}  // namespace host
