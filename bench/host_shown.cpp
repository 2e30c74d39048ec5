// The host exactly as it ships, reporting when its page was first shown and
// where its elements are. The menu hook is the first host code that runs once
// GTK is up.
#include "first_page.hpp"
#include "menu_hook.hpp"
#include "page_places.hpp"
#include "startup.hpp"

int main() {
  return host::start([](const shell::AppHandle& app) {
    bench::report_first_page();
    bench::answer_places();
    return host::menu_hook(app);
  });
}
