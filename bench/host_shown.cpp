// The host exactly as it ships, reporting when its page was first shown. The
// menu hook is the first host code that runs once GTK is up.
#include "first_page.hpp"
#include "menu_hook.hpp"
#include "startup.hpp"

int main() {
  return host::start([](const shell::AppHandle& app) {
    bench::report_first_page();
    return host::menu_hook(app);
  });
}
