#pragma once

// Keys and clicks sent through the X server with xdotool, as a person's
// would come: they reach whatever window has the focus or the pointer.

#include <glib.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "gtk/gobject_ptr.hpp"

namespace test {

inline void xdotool(std::initializer_list<std::string> args) {
  std::vector<const char*> argv{"xdotool"};
  for (const auto& arg : args) argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  gint status = 0;
  GError* error = nullptr;
  const bool ran =
      g_spawn_sync(nullptr, const_cast<char**>(argv.data()), nullptr, G_SPAWN_SEARCH_PATH, nullptr,
                   nullptr, nullptr, nullptr, &status, &error);
  const shell::gtk::GErrorPtr owned(error);
  ASSERT_TRUE(ran) << owned->message;
  ASSERT_TRUE(g_spawn_check_wait_status(status, nullptr)) << "xdotool " << argv[1];
}

// Keys as xdotool names them: "ctrl+c".
inline void press(const std::string& keys) { xdotool({"key", "--clearmodifiers", keys}); }

inline void type_text(const std::string& text) { xdotool({"type", "--clearmodifiers", text}); }

// A left click at a point of the screen.
inline void click_at(int x, int y) {
  xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
}

}  // namespace test
