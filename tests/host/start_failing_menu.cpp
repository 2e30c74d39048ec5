// The host, started with a menu hook that fails: start-up has to report it
// and end before any window exists.
#include "startup.hpp"

int main() {
  return host::start([](const shell::AppHandle&) -> shell::Result<shell::menu::Menu> {
    return std::unexpected(shell::Error{"the test's menu hook failed"});
  });
}
