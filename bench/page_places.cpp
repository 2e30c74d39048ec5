/*
 * Answers questions from standard input on the GTK main loop, starting once the first page has
 * loaded. One Places object passes from read to read: read_next starts an asynchronous read, and
 * on_line takes the line, starts the script and calls read_next again. The script's result arrives
 * separately in on_centre, so the next read does not wait for it.
 */
#include "page_places.hpp"

#include <gio/gunixinputstream.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "first_load.hpp"
#include "gtk/gobject_ptr.hpp"

namespace bench {
namespace {

using shell::gtk::GErrorPtr;
using shell::gtk::GObjectPtr;

// The centre of the element in the view's coordinates, or null.
constexpr std::string_view kCentre = R"js(
const element = document.querySelector(selector);
if (!element) return null;
const box = element.getBoundingClientRect();
return [Math.round(box.left + box.width / 2), Math.round(box.top + box.height / 2)];
)js";

// Read to the end of standard input; each read owns it until the next.
struct Places {
  GObjectPtr<WebKitWebView> view;
  GObjectPtr<GDataInputStream> input;
};

void answer(std::string_view text) {
  std::printf("at %.*s\n", static_cast<int>(text.size()), text.data());
  std::fflush(stdout);
}

void read_next(Places* places);

void on_centre(GObject* view, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  const GObjectPtr<JSCValue> value(
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error));
  // Owned before the check, so that the early return frees it too; it is null when the script
  // succeeded.
  const GErrorPtr owned(error);
  // An unmatched selector gives a JavaScript null, which is a value but no array; a selector that
  // makes the script throw gives no value at all.
  if (!value || !jsc_value_is_array(value.get())) return answer("none");
  const GObjectPtr<JSCValue> x(jsc_value_object_get_property_at_index(value.get(), 0));
  const GObjectPtr<JSCValue> y(jsc_value_object_get_property_at_index(value.get(), 1));
  // The page's CSS pixels are the window's pixels: nothing here zooms or scales.
  GtkWidget* widget = GTK_WIDGET(view);
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
  int in_window_x = 0, in_window_y = 0, origin_x = 0, origin_y = 0;
  gtk_widget_translate_coordinates(widget, toplevel, 0, 0, &in_window_x, &in_window_y);
  gdk_window_get_origin(gtk_widget_get_window(toplevel), &origin_x, &origin_y);
  // With the window at 200, 100, the view at 0, 0 inside it and a centre of 480, 300, the answer
  // is "at 680 400".
  answer(std::to_string(origin_x + in_window_x + jsc_value_to_int32(x.get())) + " " +
         std::to_string(origin_y + in_window_y + jsc_value_to_int32(y.get())));
}

void on_line(GObject* input, GAsyncResult* result, gpointer data) {
  // Takes back the ownership that read_next gave up, so the return at the end of input drops the
  // view and the stream.
  std::unique_ptr<Places> places(static_cast<Places*>(data));
  gsize length = 0;
  const shell::gtk::GCharPtr line(
      g_data_input_stream_read_line_finish(G_DATA_INPUT_STREAM(input), result, &length, nullptr));
  if (!line) return;  // standard input ended
  constexpr std::string_view kWhere = "where ";
  const std::string_view text(line.get(), length);
  if (!text.starts_with(kWhere)) {
    answer("none");
  } else {
    GVariantDict arguments;
    g_variant_dict_init(&arguments, nullptr);
    // "where #step-body h1" leaves "#step-body h1". It travels as an argument, not as script text,
    // so quotes in it need no escaping.
    const std::string selector(text.substr(kWhere.size()));
    g_variant_dict_insert(&arguments, "selector", "s", selector.c_str());
    webkit_web_view_call_async_javascript_function(
        places->view.get(), kCentre.data(), static_cast<gssize>(kCentre.size()),
        g_variant_dict_end(&arguments), nullptr, nullptr, nullptr, on_centre, nullptr);
  }
  read_next(places.release());
}

void read_next(Places* places) {
  g_data_input_stream_read_line_async(places->input.get(), G_PRIORITY_DEFAULT, nullptr, on_line,
                                      places);
}

void on_loaded(WebKitWebView* view) {
  // FALSE leaves descriptor 0 open when the stream goes.
  GObjectPtr<GInputStream> stdin_stream(g_unix_input_stream_new(0, FALSE));
  auto places = std::make_unique<Places>(
      shell::gtk::add_ref(view),
      GObjectPtr<GDataInputStream>(g_data_input_stream_new(stdin_stream.get())));
  read_next(places.release());
}

}  // namespace

void answer_places() { on_first_load(on_loaded); }

}  // namespace bench
