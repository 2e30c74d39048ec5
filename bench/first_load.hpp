#pragma once

#include <webkit2/webkit2.h>

// For the benchmark programs: calls `loaded` once, with the web view of the
// process's first page, when that page has finished loading. An emission
// hook sees every view without the program handing one over. Call after
// gtk_init.
namespace bench {

void on_first_load(void (*loaded)(WebKitWebView* view));

}  // namespace bench
