// The host, with a task that the document writer keeps blocked in a write
// from the start: it writes into the named pipe given as the argument, whose
// reader never reads. Quitting must not wait for it.
#include <cstdlib>
#include <string>

#include "document_writer.hpp"
#include "menu_hook.hpp"
#include "startup.hpp"

int main(int argc, char** argv) {
  if (argc != 2) return EXIT_FAILURE;
  const std::string pipe = argv[1];
  return host::start([pipe](const shell::AppHandle& app) {
    app.runtime().spawn([pipe] {
      // Far more than the pipe holds, so the write waits once it is full.
      (void)host::write_document(pipe, std::string(std::size_t{4} << 20, 'x'));
    });
    return host::menu_hook(app);
  });
}
