#pragma once

#include <webkit2/webkit2.h>

namespace shell::gtk {

// Keeps `view` on the application's own pages, so that nothing can replace
// the page and lose what was entered in it: navigations to anything else
// (links, location changes, dropped files, form posts, frames) and every new
// window are refused, and a response that the view cannot show is dropped
// rather than downloaded.
void keep_on_app_pages(WebKitWebView* view);

}  // namespace shell::gtk
