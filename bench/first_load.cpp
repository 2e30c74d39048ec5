/*
 * Watches the load-changed signal of all web views through one emission hook, which passes the
 * first view to finish loading to the callback and then removes itself.
 */
#include "first_load.hpp"

#include <memory>

namespace bench {
namespace {

using Loaded = void (*)(WebKitWebView*);

gboolean on_load_changed(GSignalInvocationHint*, guint, const GValue* values, gpointer loaded) {
  // The signal also fires for earlier stages of a load; TRUE keeps the hook installed.
  if (g_value_get_enum(&values[1]) != WEBKIT_LOAD_FINISHED) return TRUE;
  reinterpret_cast<Loaded>(loaded)(WEBKIT_WEB_VIEW(g_value_get_object(&values[0])));
  return FALSE;  // the first page only
}

struct ClassUnref {
  void operator()(gpointer klass) const noexcept { g_type_class_unref(klass); }
};

}  // namespace

void on_first_load(Loaded loaded) {
  // The signal is registered when the class is initialised, so a lookup before any view exists
  // needs this reference.
  const std::unique_ptr<void, ClassUnref> view_class(g_type_class_ref(WEBKIT_TYPE_WEB_VIEW));
  const guint load_changed = g_signal_lookup("load-changed", WEBKIT_TYPE_WEB_VIEW);
  g_signal_add_emission_hook(load_changed, 0, on_load_changed, reinterpret_cast<gpointer>(loaded),
                             nullptr);
}

}  // namespace bench
