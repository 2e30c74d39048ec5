#include "first_page.hpp"

#include <webkit2/webkit2.h>

#include <cstdio>
#include <ctime>
#include <string_view>

#include "first_load.hpp"
#include "gtk/gobject_ptr.hpp"

namespace bench {
namespace {

using shell::gtk::GErrorPtr;
using shell::gtk::GObjectPtr;

void report(const char* event) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::printf("%s %lld\n", event, now.tv_sec * 1'000'000'000LL + now.tv_nsec);
  std::fflush(stdout);
}

// Settles on the second animation frame after the step's heading exists: the
// first of them drew it, and the second starts only once that frame has been
// handed on for display.
constexpr std::string_view kUntilShown = R"js(
await new Promise((shown) => {
  const wait = () => {
    if (document.querySelector('#step-body h1')) {
      requestAnimationFrame(() => requestAnimationFrame(() => shown()));
    } else {
      requestAnimationFrame(wait);
    }
  };
  wait();
});
)js";

void on_shown(GObject* view, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  const GObjectPtr<JSCValue> value(
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error));
  if (!value) {
    const GErrorPtr owned(error);
    std::fprintf(stderr, "The page could not be watched: %s\n", owned->message);
    return;
  }
  report("welcome-shown");
}

void on_loaded(WebKitWebView* view) {
  report("load-finished");
  webkit_web_view_call_async_javascript_function(view, kUntilShown.data(),
                                                 static_cast<gssize>(kUntilShown.size()), nullptr,
                                                 nullptr, nullptr, nullptr, on_shown, nullptr);
}

}  // namespace

void report_first_page() { on_first_load(on_loaded); }

}  // namespace bench
