/*
 * Starts from GTK's own dark preference and theme name and lets the settings portal override them
 * while it asks for something. The constructor saves both values and requests the session bus;
 * on_bus then subscribes to changes and asks for the current values. on_read and on_changed both
 * end in apply, which alone writes to the GtkSettings. The replies arrive asynchronously with a
 * bare pointer to the object, so on_bus and on_read use it only once their finish call has
 * succeeded.
 */
#include "gtk/desktop_look.hpp"

#include <cstring>

namespace shell::gtk {
namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettings = "org.freedesktop.portal.Settings";
constexpr const char* kAppearance = "org.freedesktop.appearance";
constexpr const char* kHighContrastTheme = "HighContrast";
// A portal that does not answer by then is taken to have nothing to say.
constexpr int kReadTimeoutMs = 2000;

using GVariantPtr = std::unique_ptr<GVariant, FreeWith<g_variant_unref>>;

// What a portal value asks of GTK's settings; `asked` is the portal's
// number (color-scheme: 1 prefers dark; contrast: 1 is high).
bool prefers_dark(unsigned asked, bool without_portal) { return asked == 1 || without_portal; }

// With "Adwaita" saved, 1 gives "HighContrast" and a later 0 gives "Adwaita" again.
std::string theme_for_contrast(unsigned asked, const std::string& without_portal) {
  return asked == 1 ? kHighContrastTheme : without_portal;
}

}  // namespace

DesktopLook::DesktopLook(GtkSettings* settings)
    : settings_(add_ref(settings)), cancellable_(g_cancellable_new()) {
  gboolean dark = FALSE;
  gchar* theme = nullptr;
  // Read before any portal value is applied, since these are what apply falls back to. The string
  // is a copy that `owned` frees; a null name is kept as empty.
  g_object_get(settings, "gtk-application-prefer-dark-theme", &dark, "gtk-theme-name", &theme,
               nullptr);
  const GCharPtr owned(theme);
  dark_without_portal_ = dark;
  theme_without_portal_ = theme ? theme : "";
  g_bus_get(G_BUS_TYPE_SESSION, cancellable_.get(), on_bus, this);
}

DesktopLook::~DesktopLook() {
  // Pending calls still run their callbacks after this, but with an error, which makes them return
  // before they touch the destroyed object.
  g_cancellable_cancel(cancellable_.get());
  if (subscription_) g_dbus_connection_signal_unsubscribe(bus_.get(), subscription_);
}

void DesktopLook::on_bus(GObject*, GAsyncResult* result, gpointer data) {
  GError* error = nullptr;
  GObjectPtr<GDBusConnection> bus(g_bus_get_finish(result, &error));
  const GErrorPtr failure(error);
  // Cancelled (this is gone), or no session bus: the look is GTK's own.
  if (!bus) return;
  auto& self = *static_cast<DesktopLook*>(data);
  self.bus_ = std::move(bus);
  // Subscribed before the read is sent, so that a change made in between is not lost. The last
  // string matches the signal's first argument, its namespace.
  self.subscription_ = g_dbus_connection_signal_subscribe(
      self.bus_.get(), kPortal, kSettings, "SettingChanged", kPortalPath, kAppearance,
      G_DBUS_SIGNAL_FLAGS_NONE, on_changed, &self, nullptr);
  const char* const namespaces[] = {kAppearance, nullptr};
  g_dbus_connection_call(self.bus_.get(), kPortal, kPortalPath, kSettings, "ReadAll",
                         g_variant_new("(^as)", namespaces), G_VARIANT_TYPE("(a{sa{sv}})"),
                         G_DBUS_CALL_FLAGS_NONE, kReadTimeoutMs, self.cancellable_.get(), on_read,
                         &self);
}

void DesktopLook::on_read(GObject* bus, GAsyncResult* result, gpointer data) {
  GError* error = nullptr;
  GVariantPtr answer(g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error));
  const GErrorPtr failure(error);
  // Cancelled (this is gone), or no portal: nothing to follow.
  if (!answer) return;
  auto& self = *static_cast<DesktopLook*>(data);
  GVariantPtr namespaces(g_variant_get_child_value(answer.get(), 0));
  GVariantPtr appearance(g_variant_lookup_value(namespaces.get(), kAppearance, nullptr));
  if (!appearance) return;
  GVariantIter iter;
  g_variant_iter_init(&iter, appearance.get());
  const char* key = nullptr;
  GVariant* value = nullptr;
  // `key` points into the dictionary and is not freed, while `value` is a new reference in each
  // round.
  while (g_variant_iter_next(&iter, "{&sv}", &key, &value)) {
    self.apply(key, value);
    g_variant_unref(value);
  }
}

void DesktopLook::on_changed(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                             const gchar*, GVariant* parameters, gpointer data) {
  const char* space = nullptr;
  const char* key = nullptr;
  GVariant* value = nullptr;
  // g_variant_get requires a matching type, so a signal of another shape is dropped first.
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
  g_variant_get(parameters, "(&s&sv)", &space, &key, &value);
  GVariantPtr held(value);
  if (std::strcmp(space, kAppearance) == 0) static_cast<DesktopLook*>(data)->apply(key, value);
}

void DesktopLook::apply(const char* key, GVariant* value) {
  // Both settings are unsigned numbers; a value of another type leaves GTK's settings as they are.
  if (!g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32)) return;
  const unsigned asked = g_variant_get_uint32(value);
  if (std::strcmp(key, "color-scheme") == 0) {
    g_object_set(settings_.get(), "gtk-application-prefer-dark-theme",
                 prefers_dark(asked, dark_without_portal_) ? TRUE : FALSE, nullptr);
  } else if (std::strcmp(key, "contrast") == 0) {
    const std::string theme = theme_for_contrast(asked, theme_without_portal_);
    if (!theme.empty()) g_object_set(settings_.get(), "gtk-theme-name", theme.c_str(), nullptr);
  }
}

}  // namespace shell::gtk
