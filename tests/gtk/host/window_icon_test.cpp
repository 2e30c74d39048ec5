/*
 * Compares the pixels in the host's settings with the icon file at GCW_WINDOW_ICON, which
 * gdk-pixbuf decodes anew. The size is checked as well, so 32 by 32 pixels of four channels make
 * the 4096 bytes expected.
 */
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <vector>

#include "app_settings.hpp"
#include "gtk/gobject_ptr.hpp"

namespace {

using shell::gtk::GErrorPtr;
using shell::gtk::GObjectPtr;

TEST(AppIcon, IsThe32PixelIconAsGdkPixbufDecodesIt) {
  GError* error = nullptr;
  const GObjectPtr<GdkPixbuf> image(gdk_pixbuf_new_from_file(GCW_WINDOW_ICON, &error));
  const GErrorPtr owned_error(error);
  ASSERT_TRUE(image) << error->message;
  ASSERT_EQ(gdk_pixbuf_get_n_channels(image.get()), 4);
  const int width = gdk_pixbuf_get_width(image.get());
  const int height = gdk_pixbuf_get_height(image.get());
  const int stride = gdk_pixbuf_get_rowstride(image.get());
  const auto* pixels = gdk_pixbuf_read_pixels(image.get());
  std::vector<std::uint8_t> expected;
  for (int row = 0; row < height; ++row) {
    // A row in the pixbuf may end in padding, so the stride finds its start and only width * 4
    // bytes are taken.
    expected.insert(expected.end(), pixels + row * stride, pixels + row * stride + width * 4);
  }

  const auto& icon = host::kSettings.icon;
  EXPECT_EQ(icon.width, 32);
  EXPECT_EQ(icon.height, 32);
  EXPECT_EQ(width, icon.width);
  EXPECT_EQ(height, icon.height);
  ASSERT_EQ(icon.rgba.size(), 4096u);
  EXPECT_EQ(std::vector<std::uint8_t>(icon.rgba.begin(), icon.rgba.end()), expected);
}

}  // namespace
