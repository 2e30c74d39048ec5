/*
 * Runs an event's script in the page and turns the result into a PageAnswer. The callback moves to
 * the heap for the asynchronous evaluation and comes back as the user data of on_evaluated, which
 * frees it on every path, the cancelled one included.
 */
#include "gtk/page_event.hpp"

#include <memory>

#include "common/page_events.hpp"
#include "gtk/gobject_ptr.hpp"

namespace shell::gtk {
namespace {

using Answered = UniqueFunction<void(PageAnswer)>;

// An undefined result, or one with no usable JSON, becomes a null Json inside the optional;
// nullopt is kept for a failed evaluation.
PageAnswer answer_of(JSCValue* value) {
  if (jsc_value_is_undefined(value)) return Json();
  const GCharPtr text(jsc_value_to_json(value, 0));
  if (!text) return Json();
  auto answer = Json::parse(text.get(), nullptr, false);
  return answer.is_discarded() ? Json() : answer;
}

void on_evaluated(GObject* view, GAsyncResult* result, gpointer data) {
  const std::unique_ptr<Answered> answered(static_cast<Answered*>(data));
  GError* error = nullptr;
  const GObjectPtr<JSCValue> value(
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error));
  if (error) {
    // Owned before the check below, so that the early return frees it too.
    const GErrorPtr owned(error);
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
    (*answered)(std::nullopt);
    return;
  }
  (*answered)(answer_of(value.get()));
}

}  // namespace

void deliver_page_event(WebKitWebView* view, std::string_view event, GCancellable* cancellable,
                        UniqueFunction<void(PageAnswer)> answered) {
  const std::string script = detail::page_event_script(event);
  webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, cancellable,
                                      on_evaluated, new Answered(std::move(answered)));
}

}  // namespace shell::gtk
