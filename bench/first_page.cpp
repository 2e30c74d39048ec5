#include "first_page.hpp"

#include <webkit2/webkit2.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string_view>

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

gboolean on_load_changed(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
  if (g_value_get_enum(&values[1]) != WEBKIT_LOAD_FINISHED) return TRUE;
  report("load-finished");
  auto* view = WEBKIT_WEB_VIEW(g_value_get_object(&values[0]));
  webkit_web_view_call_async_javascript_function(view, kUntilShown.data(),
                                                 static_cast<gssize>(kUntilShown.size()), nullptr,
                                                 nullptr, nullptr, nullptr, on_shown, nullptr);
  return FALSE;  // the first page only
}

struct ClassUnref {
  void operator()(gpointer klass) const noexcept { g_type_class_unref(klass); }
};

}  // namespace

void report_first_page() {
  // An emission hook sees every view without the program handing one over.
  const std::unique_ptr<void, ClassUnref> view_class(g_type_class_ref(WEBKIT_TYPE_WEB_VIEW));
  const guint load_changed = g_signal_lookup("load-changed", WEBKIT_TYPE_WEB_VIEW);
  g_signal_add_emission_hook(load_changed, 0, on_load_changed, nullptr, nullptr);
}

}  // namespace bench
