#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>

// Whether WebKit composites the views through GL, decided by the machine.
namespace shell::gtk {

inline constexpr const char* kRenderNodes = "/dev/dri";

// True when `devices` holds a GPU render node ("renderD*") that this process
// can open for reading and writing, as Mesa does to draw on the GPU.
bool has_usable_render_node(const std::filesystem::path& devices = kRenderNodes);

// True where the views are to be drawn without compositing: no render node
// can be used and the user did not ask for compositing with
// WEBKIT_DISABLE_COMPOSITING_MODE=0.
bool draw_without_compositing(const std::filesystem::path& devices = kRenderNodes);

// Where the views go without compositing and WEBKIT_DISABLE_COMPOSITING_MODE
// is unset, sets it to 1, so that WebKit sets up no GL at all; a value the
// user set is kept. Call it before GTK starts and while no other thread runs.
void prepare_compositing(const std::filesystem::path& devices = kRenderNodes);

// The hardware acceleration policy of the views: NEVER where they go
// without compositing, WebKit's default otherwise.
void choose_compositing(WebKitSettings* settings,
                        const std::filesystem::path& devices = kRenderNodes);

}  // namespace shell::gtk
