// The desktop's look settings, as GTK holds them, in the host as it ships
// on the packed page: the page's media features, its text size, and the
// menu bar and the page drawn alike.
#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "session_bus.hpp"
#include "shown_widgets.hpp"
#include "wizard.hpp"

namespace {

using namespace test;
using shell::gtk::GObjectPtr;

constexpr int kUnscaledDpi = 96 * 1024;

GtkSettings* gtk_settings() { return gtk_settings_get_default(); }

// Each case leaves GTK's settings as it found them for the next one.
class DesktopLook : public testing::Test {
 protected:
  void SetUp() override {
    g_object_get(gtk_settings(), "gtk-theme-name", &theme_, "gtk-xft-dpi", &dpi_,
                 "gtk-application-prefer-dark-theme", &dark_, "gtk-enable-animations", &animations_,
                 nullptr);
  }
  void TearDown() override {
    g_object_set(gtk_settings(), "gtk-theme-name", theme_, "gtk-xft-dpi", dpi_,
                 "gtk-application-prefer-dark-theme", dark_, "gtk-enable-animations", animations_,
                 nullptr);
    g_free(theme_);
  }

  double number(const std::string& expression) {
    return wizard_.script("return " + expression + ";").get<double>();
  }

  // The mean lightness, 0 to 255, of a strip of the window's pixels as the
  // X server holds them.
  double lightness(GtkWidget* widget, int x, int y, int width, int height) {
    GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
    int left = 0;
    int top = 0;
    gtk_widget_translate_coordinates(widget, toplevel, x, y, &left, &top);
    const GObjectPtr<GdkPixbuf> pixels(
        gdk_pixbuf_get_from_window(gtk_widget_get_window(toplevel), left, top, width, height));
    const int channels = gdk_pixbuf_get_n_channels(pixels.get());
    const int stride = gdk_pixbuf_get_rowstride(pixels.get());
    const guchar* data = gdk_pixbuf_get_pixels(pixels.get());
    double sum = 0;
    for (int row = 0; row < height; ++row) {
      for (int column = 0; column < width; ++column) {
        const guchar* pixel = data + row * stride + column * channels;
        sum += (pixel[0] + pixel[1] + pixel[2]) / 3.0;
      }
    }
    return sum / (width * height);
  }

  Wizard wizard_;
  gchar* theme_ = nullptr;
  int dpi_ = -1;
  gboolean dark_ = FALSE;
  gboolean animations_ = TRUE;
};

TEST_F(DesktopLook, TheDesktopsSettingsReachThePageAsItsMediaFeatures) {
  const auto matches = [&](const char* media) {
    return "matchMedia('(" + std::string(media) + ")').matches";
  };
  for (const char* media :
       {"prefers-color-scheme: dark", "prefers-contrast: more", "prefers-reduced-motion: reduce"})
    EXPECT_FALSE(wizard_.script("return " + matches(media) + ";").get<bool>()) << media;

  g_object_set(gtk_settings(), "gtk-application-prefer-dark-theme", TRUE, nullptr);
  wizard_.wait_for(matches("prefers-color-scheme: dark"));
  g_object_set(gtk_settings(), "gtk-application-prefer-dark-theme", FALSE, "gtk-theme-name",
               "HighContrast", nullptr);
  wizard_.wait_for(matches("prefers-contrast: more") + " && !" +
                   matches("prefers-color-scheme: dark"));
  // Focus rings of 3 px there.
  EXPECT_EQ(wizard_.script("const heading = document.querySelector('h1'); heading.focus();"
                           " return getComputedStyle(heading).outlineWidth;"),
            "3px");
  g_object_set(gtk_settings(), "gtk-enable-animations", FALSE, nullptr);
  wizard_.wait_for(matches("prefers-reduced-motion: reduce"));
}

TEST_F(DesktopLook, ThePageAndTheMenuBarAreDarkTogetherOrLightTogether) {
  GtkWindow* window = wizard_.harness().gtk_window("main");
  GtkWidget* menu_bar = find_widget(GTK_WIDGET(window), GTK_TYPE_MENU_BAR);
  ASSERT_NE(menu_bar, nullptr);
  GtkWidget* view = find_widget(GTK_WIDGET(window), WEBKIT_TYPE_WEB_VIEW);
  ASSERT_NE(view, nullptr);
  for (const bool dark : {false, true, false}) {
    g_object_set(gtk_settings(), "gtk-application-prefer-dark-theme", dark ? TRUE : FALSE, nullptr);
    wizard_.wait_for(std::string(dark ? "" : "!") +
                     "matchMedia('(prefers-color-scheme: dark)').matches");
    // The page's colours drawn, then the menu bar's.
    wizard_.script(
        "await new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn)));");
    wizard_.harness().run_until([&] {
      const double menu = lightness(menu_bar, 0, 0, 200, 4);
      const double page = lightness(view, 0, gtk_widget_get_allocated_height(view) - 8, 200, 4);
      return dark ? (menu < 128 && page < 128) : (menu > 128 && page > 128);
    });
    const double menu = lightness(menu_bar, 0, 0, 200, 4);
    const double page = lightness(view, 0, gtk_widget_get_allocated_height(view) - 8, 200, 4);
    EXPECT_EQ(menu < 128, dark) << "menu bar " << menu << ", page " << page;
    EXPECT_EQ(page < 128, dark) << "menu bar " << menu << ", page " << page;
  }
}

// WebKit zooms the whole page by GTK's font resolution (the desktop's text
// scaling factor), at start and when it changes: its CSS pixels grow, so it
// is laid out as in a narrower window, in a window that still fits.
TEST(TextScale, ThePageGrowsWithTheDesktopsTextScaleAndTheWindowStillFits) {
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  GtkSettings* settings = gtk_settings();
  int dpi = -1;
  g_object_get(settings, "gtk-xft-dpi", &dpi, nullptr);
  // Set before the window, as on a desktop whose text is large.
  g_object_set(settings, "gtk-xft-dpi", kUnscaledDpi * 3 / 2, nullptr);
  Wizard wizard;
  wizard.wait_for("innerWidth === 640");
  GtkWindow* window = wizard.harness().gtk_window("main");
  int width = 0;
  int height = 0;
  gtk_window_get_size(window, &width, &height);
  GdkRectangle screen;
  gdk_monitor_get_workarea(gdk_display_get_primary_monitor(gdk_display_get_default()), &screen);
  EXPECT_LE(width, screen.width);
  EXPECT_LE(height, screen.height);
  // The Settings step, taller than the window now, scrolls within it with
  // the footer in view.
  wizard.script(
      "[...document.querySelectorAll('.os-option')].find((b) => b.textContent === 'macOS')"
      ".click(); for (let i = 0; i < 4; i += 1) document.getElementById('next').click();");
  wizard.wait_for("document.querySelector('.dot.active').textContent === 'Settings'");
  const auto number = [&](const std::string& expression) {
    return wizard.script("return " + expression + ";").get<double>();
  };
  const std::string body = "document.getElementById('step-body')";
  EXPECT_GT(number(body + ".scrollHeight"), number(body + ".clientHeight"));
  EXPECT_LE(number("document.querySelector('.footer').getBoundingClientRect().bottom"),
            number("innerHeight"));

  // A step's hint, scrolled to, is clear of the footer.
  wizard.script("document.getElementById('prev').click();");
  wizard.wait_for("document.querySelector('.dot.active').textContent === 'Proxy'");
  wizard.script(
      "const body = document.getElementById('step-body');"
      " body.scrollTop = body.scrollHeight;");
  EXPECT_LE(number("document.querySelector('.hint').getBoundingClientRect().bottom"),
            number("document.querySelector('.footer').getBoundingClientRect().top"));

  // And follows the desktop when its text scale changes.
  g_object_set(settings, "gtk-xft-dpi", kUnscaledDpi, nullptr);
  wizard.wait_for("innerWidth === 960");
  g_object_set(settings, "gtk-xft-dpi", dpi, nullptr);
}

// The desktop's settings portal on a session bus of its own, answering as
// xdg-desktop-portal does for the appearance namespace.
class FakePortal {
 public:
  FakePortal(unsigned color_scheme, unsigned contrast)
      : color_scheme_(color_scheme), contrast_(contrast) {
    GError* error = nullptr;
    bus_.reset(g_dbus_connection_new_for_address_sync(
        session_.address().c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error));
    if (!bus_) throw std::runtime_error(shell::gtk::GErrorPtr(error)->message);
    const std::unique_ptr<GDBusNodeInfo, shell::gtk::FreeWith<g_dbus_node_info_unref>> node(
        g_dbus_node_info_new_for_xml(kInterface, nullptr));
    static const GDBusInterfaceVTable vtable = {on_call, nullptr, nullptr, {}};
    g_dbus_connection_register_object(bus_.get(), "/org/freedesktop/portal/desktop",
                                      node->interfaces[0], &vtable, this, nullptr, nullptr);
    g_dbus_connection_call_sync(bus_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                "org.freedesktop.DBus", "RequestName",
                                g_variant_new("(su)", "org.freedesktop.portal.Desktop", 0u),
                                nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  }
  FakePortal(const FakePortal&) = delete;
  FakePortal& operator=(const FakePortal&) = delete;

  void change(const char* key, unsigned value) {
    (key == std::string("contrast") ? contrast_ : color_scheme_) = value;
    g_dbus_connection_emit_signal(
        bus_.get(), nullptr, "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings",
        "SettingChanged",
        g_variant_new("(ssv)", "org.freedesktop.appearance", key, g_variant_new_uint32(value)),
        nullptr);
  }

 private:
  static constexpr const char* kInterface = R"(<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="ReadAll"><arg type="as" direction="in"/><arg type="a{sa{sv}}" direction="out"/></method>
    <signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>
  </interface>
</node>)";

  static void on_call(GDBusConnection*, const char*, const char*, const char*, const char*,
                      GVariant*, GDBusMethodInvocation* invocation, gpointer data) {
    auto& self = *static_cast<FakePortal*>(data);
    GVariantBuilder appearance;
    g_variant_builder_init(&appearance, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&appearance, "{sv}", "color-scheme",
                          g_variant_new_uint32(self.color_scheme_));
    g_variant_builder_add(&appearance, "{sv}", "contrast", g_variant_new_uint32(self.contrast_));
    GVariantBuilder all;
    g_variant_builder_init(&all, G_VARIANT_TYPE("a{sa{sv}}"));
    g_variant_builder_add(&all, "{sa{sv}}", "org.freedesktop.appearance", &appearance);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(a{sa{sv}})", &all));
  }

  const SessionBus session_;
  GObjectPtr<GDBusConnection> bus_;
  unsigned color_scheme_;
  unsigned contrast_;
};

// The settings portal's colour scheme and contrast, which GTK 3 does not
// read, reach the page through GTK's settings; so does a change of either.
TEST(SettingsPortal, ItsColourSchemeAndContrastReachThePage) {
  FakePortal portal(1, 0);
  Wizard wizard;
  const auto matches = [](const char* media) {
    return "matchMedia('(" + std::string(media) + ")').matches";
  };
  wizard.wait_for(matches("prefers-color-scheme: dark") + " && !" +
                  matches("prefers-contrast: more"));
  portal.change("contrast", 1);
  wizard.wait_for(matches("prefers-contrast: more"));
  portal.change("color-scheme", 0);
  wizard.wait_for("!" + std::string(matches("prefers-color-scheme: dark")));
  portal.change("contrast", 0);
  wizard.wait_for("!" + std::string(matches("prefers-contrast: more")));
}

}  // namespace
